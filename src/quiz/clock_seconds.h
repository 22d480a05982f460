// SPDX-License-Identifier: MIT
#pragma once

namespace lexibox {

class Clock;

// The local time of day as seconds since midnight, from its hundredths,
// rounded to the nearest single-precision value (0 to below 86400).
float clockSeconds(Clock& clock);

}  // namespace lexibox
