// SPDX-License-Identifier: MIT
#include "actions/file_error_report.h"

#include "console/console.h"

namespace lexibox {

// Both writes end their line, so a retry prompt can follow below the message.
void writeFileErrorReport(Console& console) {
  console.writeText("", true);
  console.writeText("Error accessing file", true);
}

}  // namespace lexibox
