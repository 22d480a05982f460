#include "console/system_return.h"

#include "console/console.h"

namespace lexibox {

void waitToReturnToSystem(Console& console) {
  console.screen().setCursorLook(CursorLook::Hidden);
  console.writeText("Hit any key to return to system", false);
  // Show the message before throwing away what was typed ahead of it.
  console.present();
  console.discardPendingKeys();
  console.readKey();
  console.writeText("", true);
  console.present();
}

}  // namespace lexibox
