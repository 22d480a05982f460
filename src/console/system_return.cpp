#include "console/system_return.h"

#include "console/console.h"

namespace lexibox {

void waitToReturnToSystem(Console& console) {
  console.writeText("Hit any key to return to system", false);
  console.discardPendingKeys();
  console.readKey();
  console.writeText("", true);
  console.present();
}

}  // namespace lexibox
