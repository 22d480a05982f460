// PLACEHOLDER: replaced by the field editor's real implementation.
#include "console/field_editor.h"

#include <stdexcept>

namespace lexibox {
void editField(Console&, std::string&, int) { throw std::logic_error("editField not built yet"); }
}  // namespace lexibox
