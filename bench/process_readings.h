// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <chrono>

namespace lexibox::bench {

// CPU time used so far by every live thread of process `pid`, to the nanosecond
// (the harness's clock ticks are too coarse for a fraction of a percent).
std::chrono::nanoseconds cpuTimeOf(pid_t pid);

// Peak resident set of process `pid` so far (VmHWM), in kibibytes; -1 when unknown.
long peakResidentKibOf(pid_t pid);

// Resident set of process `pid` now (VmRSS), in kibibytes; -1 when unknown.
long residentKibOf(pid_t pid);

}  // namespace lexibox::bench
