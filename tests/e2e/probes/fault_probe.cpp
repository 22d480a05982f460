// SPDX-License-Identifier: MIT
// A fault inside a program that holds the real terminal, for the tests of
// the terminal's restore; this hook is built only here, never into the
// program. It shows the prompt "Fault> " (underline cursor, raw modes,
// alternate screen) and on the answer commits the fault it names: "segv"
// writes through a null pointer, "stack" overflows the stack, "fpe" divides
// an integer by zero, "ill" runs an illegal instruction, "bus" raises SIGBUS.
#include <csignal>
#include <string>

#include "app/real_platform.h"
#include "console/console.h"
#include "console/prompt_line.h"

namespace {

int* volatile nowhere = nullptr;
volatile int seven = 7;  // unknown to the compiler, so that it must divide
volatile int zero = 0;

volatile bool deeper = true;

// Each frame keeps a buffer that the next call sees, so that the compiler
// can make neither a loop nor a tail call of the recursion; it stops only
// where the stack runs out.
[[gnu::noinline]] int overflow(volatile char* previous) {
  volatile char frame[1024];
  frame[0] = previous != nullptr ? previous[0] : 'x';
  if (!deeper) return frame[0];
  return overflow(frame) + frame[0];
}

// The undefined-behaviour sanitizer would report the faults and end the
// program before they happen; the test is about the faults themselves.
__attribute__((no_sanitize("undefined"))) void commit(const std::string& fault) {
  if (fault == "segv") *nowhere = 1;
  if (fault == "stack") overflow(nullptr);
  if (fault == "fpe") zero = seven / zero;
  if (fault == "ill") __builtin_trap();
  if (fault == "bus") std::raise(SIGBUS);
}

}  // namespace

int main() {
  lexibox::RealPlatform real(lexibox::Sound::On);
  lexibox::Console console(real.platform());
  for (;;) commit(lexibox::promptLine(console, "Fault> "));
}
