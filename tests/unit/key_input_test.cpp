// SPDX-License-Identifier: MIT
#include "platform/key_input.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "keys/key.h"
#include "platform/clock.h"
#include "support/letters.h"

namespace lexibox {
namespace {

using namespace std::chrono_literals;

// A clock that stands still until the test moves it on.
class StillClock : public Clock {
 public:
  std::chrono::nanoseconds now() override { return now_; }
  // Returns at once and only moves the time on, so a sleep costs the test nothing.
  void sleepFor(std::chrono::nanoseconds duration) override { now_ += duration; }
  TimeOfDay timeOfDay() override { return {}; }
  void advance(std::chrono::nanoseconds by) { now_ += by; }

 private:
  std::chrono::nanoseconds now_{1s};
};

// A pipe whose read end stands for the terminal's input.
class InputPipe {
 public:
  // `pipe` puts the read end first and the write end second. A constructor cannot use the ASSERT
  // macros, which return from the function.
  InputPipe() {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "no pipe";
    read_ = fds[0];
    write_ = fds[1];
  }
  // Goes through `closeWriteEnd` because a test may have closed that end already.
  ~InputPipe() {
    close(read_);
    closeWriteEnd();
  }
  // A copy would close the same descriptors a second time.
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;

  int readEnd() const { return read_; }
  // A partial write fails the test. Nothing reads meanwhile, so the text has to fit in the pipe's
  // buffer or the call would block.
  void type(std::string_view bytes) const {
    ASSERT_EQ(write(write_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Bytes written but not read yet.
  int unread() const {
    int count = 0;
    ioctl(read_, FIONREAD, &count);
    return count;
  }
  void closeWriteEnd() {
    if (write_ >= 0) close(write_);
    // Marks the end as closed, which makes a second call harmless.
    write_ = -1;
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

class KeyInputTest : public ::testing::Test {
 protected:
  StillClock clock;
  InputPipe pipe;
  // Declared last because it is built from the pipe and the clock; members are built in order and
  // destroyed in reverse.
  KeyInput input{pipe.readEnd(), clock};
};

TEST_F(KeyInputTest, LoneEscIsAKeyOnlyOnceTheInputHasBeenSilentForTheEscapeDelay) {
  pipe.type("\x1b");
  EXPECT_EQ(input.pollKey(), std::nullopt);
  clock.advance(KeyDecoder::ESCAPE_DELAY - 1ms);
  EXPECT_EQ(input.pollKey(), std::nullopt);
  // A wait of no length must not settle the Esc early: one millisecond of the delay is still to
  // run.
  EXPECT_FALSE(input.waitForKey(0ms));
  clock.advance(1ms);
  EXPECT_EQ(input.pollKey(), Key::character(chars::ESC));
}

TEST_F(KeyInputTest, SequenceSplitAcrossReadsWithinTheDelayIsOneKey) {
  // Each gap is shorter than the delay, though all of them together are not:
  // the delay counts from the last byte read.
  pipe.type("\x1b");
  EXPECT_EQ(input.pollKey(), std::nullopt);
  clock.advance(KeyDecoder::ESCAPE_DELAY - 5ms);
  pipe.type("[");
  EXPECT_EQ(input.pollKey(), std::nullopt);
  clock.advance(KeyDecoder::ESCAPE_DELAY - 5ms);
  EXPECT_EQ(input.pollKey(), std::nullopt);
  pipe.type("A");
  EXPECT_EQ(input.pollKey(), Key::scan(scans::UP));
  // Silence after a finished sequence must bring nothing more, neither a late Esc nor a stray
  // letter.
  clock.advance(1s);
  EXPECT_EQ(input.pollKey(), std::nullopt);
}

TEST_F(KeyInputTest, AWaitThatRunsOutTheDelayResolvesAHeldEsc) {
  // The clock stands still: only the wait itself can tell that the
  // terminal stayed silent.
  pipe.type("\x1b");
  // The minute is only an upper limit; the wait ends once the escape delay has run out.
  EXPECT_TRUE(input.waitForKey(1min));
  EXPECT_EQ(input.readKey(), Key::character(chars::ESC));
  pipe.type("\x1b");
  EXPECT_EQ(input.readKey(), Key::character(chars::ESC));
}

TEST_F(KeyInputTest, WaitWithNothingTypedEndsAtItsTimeout) {
  EXPECT_FALSE(input.waitForKey(1ms));
  pipe.type("x");
  EXPECT_TRUE(input.waitForKey(1min));
  EXPECT_EQ(input.pollKey(), Key::character('x'));
}

TEST_F(KeyInputTest, PasteIsHeldBackInTheTerminalWhileTheBoundOfKeysWaits) {
  // Three times the bound, so that a reader which respects it has to leave part of the paste in
  // the pipe.
  const std::string paste = test_support::letters(3 * KeyInput::MOST_WAITING_KEYS);
  pipe.type(paste);
  std::string taken;
  bool heldBack = false;
  std::size_t mostWaiting = 0;
  while (taken.size() < paste.size()) {
    // Taken before `pollKey`, which removes a key and so could bring the count below the bound
    // again.
    const bool full = input.waitingKeys() >= KeyInput::MOST_WAITING_KEYS;
    const int unreadBefore = pipe.unread();
    const auto key = input.pollKey();
    ASSERT_TRUE(key.has_value()) << "after " << taken.size() << " keys";
    taken += static_cast<char>(key->code);
    if (full) {
      EXPECT_EQ(pipe.unread(), unreadBefore) << "read on with the bound reached";
      heldBack = heldBack || unreadBefore > 0;
    }
    mostWaiting = std::max(mostWaiting, input.waitingKeys());
  }
  // Without this, the check inside the loop could pass by never having run.
  EXPECT_TRUE(heldBack) << "the bound was never reached";
  // A read begun just below the bound may bring in several keys, so the count may pass it, but by
  // less than 256.
  EXPECT_LT(mostWaiting, KeyInput::MOST_WAITING_KEYS + 256);
  EXPECT_EQ(taken, paste);
}

TEST_F(KeyInputTest, KeysWaitInOrderWhileTheyCannotBeDelivered) {
  bool shown = false;
  // The lambda captures `shown` by reference, so setting it below releases the keys without a new
  // call.
  input.holdKeysUnless([&] { return shown; });
  pipe.type("ab");
  EXPECT_EQ(input.pollKey(), std::nullopt);
  EXPECT_FALSE(input.waitForKey(1ms));
  shown = true;
  EXPECT_EQ(input.readKey(), Key::character('a'));
  EXPECT_EQ(input.readKey(), Key::character('b'));
}

TEST_F(KeyInputTest, AWatchedDescriptorIsServedDuringAWait) {
  InputPipe wake;
  int woken = 0;
  input.alsoWatch(wake.readEnd(), [&] {
    char byte;
    // The callback has to take the byte, or the descriptor would stay readable and call it again.
    if (read(wake.readEnd(), &byte, 1) == 1) ++woken;
  });
  wake.type("!");
  // Serving the other descriptor is not a key, so the wait still reports none.
  EXPECT_FALSE(input.waitForKey(0ms));
  EXPECT_EQ(woken, 1);
}

TEST_F(KeyInputTest, DiscardDropsDecodedKeysHeldBytesAndUnreadInput) {
  pipe.type("ab");
  ASSERT_TRUE(input.waitForKey(1min));
  // Now "a" and "b" are decoded while these bytes still lie in the pipe, so the discard has to
  // clear both places.
  pipe.type("cd\x1b");
  input.discardPendingKeys();
  EXPECT_EQ(pipe.unread(), 0);
  // Long enough for an Esc that had survived the discard to turn into a key.
  clock.advance(1s);
  EXPECT_EQ(input.pollKey(), std::nullopt);
  pipe.type("e");
  EXPECT_EQ(input.readKey(), Key::character('e'));
}

TEST_F(KeyInputTest, InputThatEndsIsALostTerminal) {
  pipe.type("z");
  pipe.closeWriteEnd();
  // What was typed before the end is still delivered; only the next read finds the input closed
  // and throws.
  EXPECT_EQ(input.readKey(), Key::character('z'));
  EXPECT_THROW(input.readKey(), TerminalLost);
}

}  // namespace
}  // namespace lexibox
