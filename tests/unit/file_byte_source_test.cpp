// SPDX-License-Identifier: MIT
#include "lists/file_byte_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "lists/file_error.h"
#include "posix/unique_fd.h"
#include "support/scratch_directory.h"

namespace lexibox {
namespace {

using test_support::ScratchDirectory;

// Everything `source` gives, read in small pieces.
std::string readAll(ByteSource& source) {
  std::string bytes;
  std::array<char, 7> piece{};
  while (const std::size_t got = source.read(piece.data(), piece.size()))
    bytes.append(piece.data(), got);
  return bytes;
}

// A pipe holding `bytes`, its writing end closed: what an import reads from
// a shell's pipe.
UniqueFd pipeHolding(std::string_view bytes) {
  std::array<int, 2> ends{};
  if (::pipe(ends.data()) != 0) throw std::runtime_error("no pipe");
  UniqueFd reading(ends[0]);
  const UniqueFd writing(ends[1]);
  if (::write(writing.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("the pipe took less");
  return reading;
}

// Standard input replaced by `fd` for the test's time, then given back.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
  ~StandardInputFrom() {
    if (saved_.valid()) {
      ::dup2(saved_.get(), STDIN_FILENO);
    } else {
      ::close(STDIN_FILENO);
    }
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  UniqueFd saved_;
};

class FileByteSourceTest : public ::testing::Test {
 protected:
  ScratchDirectory directory;
};

// A load reads its file twice through one descriptor: the second read gives
// the file that was opened, though another has since been renamed over its
// name, and counts its bytes against the bound afresh.
TEST_F(FileByteSourceTest, RewindReadsTheOpenedFileAgain) {
  ScratchDirectory::writeFile("a.vcb", "x\r\n");
  std::filesystem::resize_file("a.vcb", MAX_LIST_FILE_BYTES);  // a hole of bytes 0 after it
  FileByteSource source("a.vcb");
  std::string piece(std::size_t{1} << 20, '\0');
  std::size_t total = 0;
  while (const std::size_t got = source.read(piece.data(), piece.size())) total += got;
  EXPECT_EQ(total, MAX_LIST_FILE_BYTES);
  ScratchDirectory::writeFile("b.vcb", "other\r\n");
  ASSERT_EQ(::rename("b.vcb", "a.vcb"), 0);
  source.rewind();
  std::string again;
  total = 0;
  while (const std::size_t got = source.read(piece.data(), piece.size())) {
    if (again.empty()) again.assign(piece.data(), 3);
    total += got;
  }
  EXPECT_EQ(total, MAX_LIST_FILE_BYTES);
  EXPECT_EQ(again, "x\r\n");
}

// The import's input may be any file the user names: a regular file gives
// its size as the hint, a pipe none, and both are read to their end.
TEST_F(FileByteSourceTest, TextInputReadsFilesAndPipes) {
  ScratchDirectory::writeFile("in.txt", "word\tdefinition\n");
  FileByteSource file = FileByteSource::textInput("in.txt");
  EXPECT_EQ(file.sizeHint(), 16U);
  EXPECT_EQ(readAll(file), "word\tdefinition\n");

  const UniqueFd pipe = pipeHolding("from a pipe\n");
  FileByteSource piped = FileByteSource::textInput("/proc/self/fd/" + std::to_string(pipe.get()));
  EXPECT_EQ(piped.sizeHint(), 0U);
  EXPECT_EQ(readAll(piped), "from a pipe\n");
}

TEST_F(FileByteSourceTest, AMissingInputFailsWithTheSystemsReason) {
  try {
    FileByteSource::textInput("absent.txt");
    FAIL() << "an absent input was opened";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "No such file or directory");
  }
}

// Standard input is read like any input, but it is the program's, not the
// source's: closing the source leaves it open.
TEST_F(FileByteSourceTest, StandardInputIsReadAndLeftOpen) {
  const UniqueFd pipe = pipeHolding("typed\n");
  const StandardInputFrom input(pipe.get());
  {
    FileByteSource source = FileByteSource::standardInput();
    EXPECT_EQ(readAll(source), "typed\n");
    source.close();
  }
  EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1);
}

// The bound holds for what is read, not for what the file claims: an input
// of exactly MAX_TEXT_INPUT_BYTES is read whole, one byte more fails.
TEST_F(FileByteSourceTest, TextInputPastTheBoundFails) {
  for (const std::size_t size : {MAX_TEXT_INPUT_BYTES, MAX_TEXT_INPUT_BYTES + 1}) {
    {
      const UniqueFd made(::open("big.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
      ASSERT_TRUE(made.valid());
      ASSERT_EQ(::ftruncate(made.get(), static_cast<off_t>(size)), 0);
    }
    FileByteSource source = FileByteSource::textInput("big.txt");
    std::string piece(std::size_t{1} << 20, '\0');
    std::size_t total = 0;
    const auto readToEnd = [&] {
      while (const std::size_t got = source.read(piece.data(), piece.size())) total += got;
    };
    if (size == MAX_TEXT_INPUT_BYTES) {
      readToEnd();
      EXPECT_EQ(total, size);
    } else {
      EXPECT_THROW(readToEnd(), FileError);
    }
  }
}

}  // namespace
}  // namespace lexibox
