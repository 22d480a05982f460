// PLACEHOLDER: replaced by the line editor's real implementation.
#include "console/prompt_line.h"

#include <stdexcept>

namespace lexibox {
std::string promptLine(Console&, std::string_view) { throw std::logic_error("promptLine not built yet"); }
}  // namespace lexibox
