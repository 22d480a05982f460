// SPDX-License-Identifier: MIT
#include "console/system_return.h"

#include "console/console.h"

namespace lexibox {

void waitToReturnToSystem(Console& console) {
  // Throw away what was typed ahead before the message can be seen, so that
  // every key pressed once it shows answers it.
  console.discardPendingKeys();
  console.setCursorLook(CursorLook::Hidden);
  console.writeText("Hit any key to return to system", false);
  console.readKey();
  console.writeText("", true);
  console.present();
}

}  // namespace lexibox
