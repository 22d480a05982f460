#pragma once
// PLACEHOLDER: replaced by the random generator's real interface.
namespace lexibox {
class RandomGenerator {};
}  // namespace lexibox
