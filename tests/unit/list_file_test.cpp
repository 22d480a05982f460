// SPDX-License-Identifier: MIT
#include "lists/list_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lists/file_byte_source.h"
#include "lists/file_error.h"
#include "lists/list_reader.h"
#include "lists/list_writer.h"
#include "lists/previous_version.h"
#include "lists/save_target.h"
#include "lists/temporary_file.h"
#include "posix/unique_fd.h"
#include "support/scratch_directory.h"
#include "support/without_root.h"

namespace lexibox {
namespace {

using namespace std::string_literals;
using test_support::entriesOf;
using test_support::ScratchDirectory;

const std::string EXAMPLE_BYTES = "x\r\n\"a\",\"b\"\r\n";

VocabList exampleList() {
  VocabList list;
  list.comment = "x";
  list.wordCount = 1;
  list.words[1] = "a";
  list.definitions[1] = "b";
  return list;
}

// A list whose file takes about `pairs` times `fieldBytes` times two bytes.
VocabList bigList(int pairs, std::size_t fieldBytes) {
  VocabList list;
  list.comment = "big";
  for (int i = 1; i <= pairs; ++i) {
    list.word(i) = std::string(fieldBytes, static_cast<char>('a' + i % 26));
    list.definition(i) = std::string(fieldBytes, 'd');
  }
  list.wordCount = pairs;
  return list;
}

class ListFileTest : public ::testing::Test {
 protected:
  ScratchDirectory directory;
};

TEST_F(ListFileTest, SavesReadsAndLoadsTheExample) {
  saveList("verbs.vcb", exampleList());
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"verbs.vcb"})
      << "nothing else left behind";
  EXPECT_EQ(readListComment("verbs.vcb"), "x");
  VocabList loaded;
  loadList("verbs.vcb", loaded);
  EXPECT_EQ(loaded.comment, "x");
  EXPECT_EQ(loaded.wordCount, 1);
  EXPECT_EQ(loaded.words[1], "a");
  EXPECT_EQ(loaded.definitions[1], "b");
}

TEST_F(ListFileTest, SavingOverALongerFileLeavesOnlyTheNewList) {
  ScratchDirectory::writeFile("verbs.vcb",
                              "an old and much longer comment\r\n" + std::string(5000, 'z'));
  saveList("verbs.vcb", exampleList());
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), EXAMPLE_BYTES);
}

TEST_F(ListFileTest, SavingKeepsTheOldFilesPermissions) {
  ScratchDirectory::writeFile("verbs.vcb", "old\r\n");
  ASSERT_EQ(::chmod("verbs.vcb", 0640), 0);
  saveList("verbs.vcb", exampleList());
  struct stat status {};
  ASSERT_EQ(::stat("verbs.vcb", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Whether `name` is a temporary of `list` made by this process: a hidden name
// of the list, the process number, six letters or digits, ".tmp".
bool isTemporaryNameOf(const std::string& list, const std::string& name) {
  const std::string head = "." + list + "." + std::to_string(::getpid()) + ".";
  const std::string tail = ".tmp";
  if (name.size() != head.size() + 6 + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()),
                     name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A new list file gets the permissions that the umask leaves; the temporary
// file is its owner's alone, whatever the umask, and named after its target
// and its process.
TEST_F(ListFileTest, NewFilesFollowTheUmaskAndTemporariesAreTheOwners) {
  for (const mode_t mask : {022u, 027u, 077u, 0u}) {
    const mode_t previous = ::umask(mask);
    saveList("fresh.vcb", exampleList());
    TemporaryFile temporary(SaveTarget::resolve("fresh.vcb"));
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat("fresh.vcb", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, static_cast<mode_t>(0666) & ~mask) << std::oct << mask;
    const std::vector<std::string> names = ScratchDirectory::entries();
    ASSERT_EQ(names.size(), 2u);
    const std::string& name = names.front();
    EXPECT_TRUE(isTemporaryNameOf("fresh.vcb", name)) << name;
    ASSERT_EQ(::stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << std::oct << mask;
    ASSERT_EQ(::unlink("fresh.vcb"), 0);
  }
  EXPECT_TRUE(ScratchDirectory::entries().empty()) << "the temporary file goes with its object";
}

// Sets the time of last change of `name` back by `age`, as if it had been
// written that long ago.
void age(const std::string& name, std::chrono::seconds age) {
  timespec times[2]{};
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= age.count();
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

// Another process that holds `name` open with the lock a save takes, as a
// save of another instance writing its temporary does, until the object goes.
class LockingWriter {
 public:
  explicit LockingWriter(const std::string& name) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release[1]);  // else the read below would never see the end
      ::close(ready[0]);
      const int fd = ::open(name.c_str(), O_RDWR);
      const char locked = fd >= 0 && lockWholeFile(fd, true) ? 'y' : 'n';
      [[maybe_unused]] const ssize_t told = ::write(ready[1], &locked, 1);
      char ignored;
      [[maybe_unused]] const ssize_t waited = ::read(release[0], &ignored, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = 'n';
    locked_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  // The writer is ended outright: a writer made later inherited this one's
  // end of the pipe, so closing it here would not release the read.
  ~LockingWriter() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  LockingWriter(const LockingWriter&) = delete;
  LockingWriter& operator=(const LockingWriter&) = delete;
  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

// A temporary file left beside the list being saved is removed when nobody
// holds it locked and it is older than the grace period, or stamped further
// than that ahead of the clock, whatever process id its name carries; one of
// a live writer (locked) or a fresh one stays, also one stamped a little
// ahead, and so do the files of other lists and of other forms.
TEST_F(ListFileTest, SaveRemovesOnlyOldUnlockedTemporaries) {
  const std::string unrelatedLivePid = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  const auto old = STALE_TEMPORARY_AGE + std::chrono::seconds(5);
  const auto young = STALE_TEMPORARY_AGE - std::chrono::seconds(30);
  const auto farAhead = -STALE_TEMPORARY_AGE - std::chrono::seconds(30);
  const auto littleAhead = -STALE_TEMPORARY_AGE + std::chrono::seconds(30);
  struct Case {
    std::string name;
    std::chrono::seconds age;
    bool locked;
    bool removed;
  };
  const std::vector<Case> cases{
      {.name = ".verbs.vcb." + unrelatedLivePid + ".a1B2c3.tmp",
       .age = old,
       .locked = false,
       .removed = true},
      {.name = ".verbs.vcb." + self + ".zzzzzz.tmp", .age = old, .locked = false, .removed = true},
      {.name = ".verbs.vcb.4194304.yyyyyy.tmp", .age = old, .locked = false, .removed = true},
      {.name = ".verbs.vcb." + self + ".locked.tmp", .age = old, .locked = true, .removed = false},
      {.name = ".verbs.vcb." + self + ".fresh1.tmp",
       .age = young,
       .locked = false,
       .removed = false},
      {.name = ".verbs.vcb." + self + ".ahead1.tmp",
       .age = farAhead,
       .locked = false,
       .removed = true},
      {.name = ".verbs.vcb." + self + ".ahead2.tmp",
       .age = littleAhead,
       .locked = false,
       .removed = false},
      {.name = ".verbs.vcb." + self + ".ahead3.tmp",
       .age = farAhead,
       .locked = true,
       .removed = false},
      {.name = ".nouns.vcb." + self + ".a1B2c3.tmp", .age = old, .locked = false, .removed = false},
      {.name = ".verbs.vcb." + self + ".a1B2c3.tmp.old",
       .age = old,
       .locked = false,
       .removed = false},
      {.name = ".verbs.vcb." + self + ".a1B2.tmp", .age = old, .locked = false, .removed = false},
      {.name = ".verbs.vcb.x" + self + ".a1B2c3.tmp",
       .age = old,
       .locked = false,
       .removed = false},
      {.name = "verbs.vcb." + self + ".a1B2c3.tmp", .age = old, .locked = false, .removed = false},
  };
  std::vector<std::unique_ptr<LockingWriter>> writers;
  std::vector<std::string> expected{"verbs.vcb"};
  for (const Case& each : cases) {
    ScratchDirectory::writeFile(each.name, "left");
    age(each.name, each.age);
    if (each.locked) {
      writers.push_back(std::make_unique<LockingWriter>(each.name));
      ASSERT_TRUE(writers.back()->locked()) << each.name;
    }
    if (!each.removed) expected.push_back(each.name);
  }
  saveList("verbs.vcb", exampleList());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ScratchDirectory::entries(), expected);
}

// Each save that replaces a list keeps the one it replaced as FILE~, with its
// permissions, by hard link or, where the file system has none, by copy; the
// older one FILE~ held goes to the numbered version FILE.~N~.
class PreviousVersionTest : public ListFileTest, public ::testing::WithParamInterface<KeepBy> {};

TEST_P(PreviousVersionTest, TheReplacedListIsKeptBesideTheNewOne) {
  const std::vector<std::string> lists{EXAMPLE_BYTES, "second\r\n\"b\",\"c\"\r\n",
                                       "third\r\n\"d\",\"e\"\r\n"};
  ScratchDirectory::writeFile("french.vcb", lists[0]);
  ASSERT_EQ(::chmod("french.vcb", 0640), 0);
  for (std::size_t i = 1; i < lists.size(); ++i) {
    keepPreviousVersion(SaveTarget::resolve("french.vcb"), GetParam());
    ScratchDirectory::writeFile("french.vcb.new", lists[i]);
    ASSERT_EQ(::chmod("french.vcb.new", 0640), 0);
    ASSERT_EQ(::rename("french.vcb.new", "french.vcb"), 0);
    EXPECT_EQ(ScratchDirectory::readFile("french.vcb~"), lists[i - 1]) << i;
    struct stat status {};
    ASSERT_EQ(::stat("french.vcb~", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << i;
  }
  EXPECT_EQ(ScratchDirectory::entries(),
            (std::vector<std::string>{"french.vcb", "french.vcb.~1~", "french.vcb~"}));
  EXPECT_EQ(ScratchDirectory::readFile("french.vcb.~1~"), lists[0]);
}

TEST_P(PreviousVersionTest, NothingToKeepWithoutAnOldFile) {
  keepPreviousVersion(SaveTarget::resolve("new.vcb"), GetParam());
  EXPECT_TRUE(ScratchDirectory::entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, PreviousVersionTest,
                         ::testing::Values(KeepBy::HARD_LINK_OR_COPY, KeepBy::COPY),
                         [](const ::testing::TestParamInfo<KeepBy>& method) {
                           return std::string(method.param == KeepBy::COPY ? "Copy" : "HardLink");
                         });

TEST_F(ListFileTest, SavingAgainKeepsThePreviousList) {
  saveList("french.vcb", bigList(10, 3));
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"french.vcb"})
      << "a new list has no previous version";
  saveList("french.vcb", exampleList());
  EXPECT_EQ(ScratchDirectory::readFile("french.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::readFile("french.vcb~"), listFileBytes(bigList(10, 3)));
  EXPECT_EQ(ScratchDirectory::entries(), (std::vector<std::string>{"french.vcb", "french.vcb~"}));
}

// A previous version that cannot be put in place fails the save, which then
// changes nothing.
TEST_F(ListFileTest, SaveFailsWhenThePreviousVersionCannotBeKept) {
  ScratchDirectory::writeFile("french.vcb", EXAMPLE_BYTES);
  std::filesystem::create_directory("french.vcb~");
  ScratchDirectory::writeFile("french.vcb~/inside", "kept");
  EXPECT_THROW(saveList("french.vcb", bigList(2, 10)), FileError);
  EXPECT_EQ(ScratchDirectory::readFile("french.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::readFile("french.vcb~/inside"), "kept");
  EXPECT_EQ(ScratchDirectory::entries(), (std::vector<std::string>{"french.vcb", "french.vcb~"}));
}

// A save through a symbolic link, or a chain of them, replaces the file at its
// end in that file's directory and keeps every link; the old list is kept
// beside that file.
TEST_F(ListFileTest, SaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
  std::filesystem::create_directory("shelf");
  ScratchDirectory::writeFile("shelf/real.vcb", "old\r\n\"o\",\"p\"\r\n");
  std::filesystem::create_symlink("shelf/real.vcb", "near.vcb");
  std::filesystem::create_symlink("near.vcb", "far.vcb");
  for (const char* name : {"near.vcb", "far.vcb"}) {
    ScratchDirectory::writeFile("shelf/real.vcb", "old\r\n\"o\",\"p\"\r\n");
    saveList(name, exampleList());
    EXPECT_EQ(std::filesystem::read_symlink("near.vcb"), "shelf/real.vcb") << name;
    EXPECT_EQ(std::filesystem::read_symlink("far.vcb"), "near.vcb") << name;
    EXPECT_EQ(ScratchDirectory::readFile("shelf/real.vcb"), EXAMPLE_BYTES) << name;
    EXPECT_EQ(ScratchDirectory::readFile("shelf/real.vcb~"), "old\r\n\"o\",\"p\"\r\n") << name;
  }
  EXPECT_EQ(ScratchDirectory::entries(),
            (std::vector<std::string>{"far.vcb", "near.vcb", "shelf"}));
  EXPECT_EQ(entriesOf("shelf"), (std::set<std::string>{"real.vcb", "real.vcb~"}));
}

// The bytes reach the file as the writer gives them, in pieces smaller and
// larger than what the save holds before it writes; a writer that fails
// halfway, after the first pieces went to the disk, leaves the old file and
// no temporary beside it.
TEST_F(ListFileTest, AFileIsWrittenAsItsPiecesAreMade) {
  ScratchDirectory::writeFile("out.txt", "old");
  std::string expected;
  std::vector<std::string> pieces;
  for (const std::size_t size : {1U, 65535U, 65536U, 65537U, 3U, 200000U, 0U, 7U}) {
    pieces.emplace_back(size, static_cast<char>('a' + pieces.size()));
    expected += pieces.back();
  }
  replaceFile(
      SaveTarget::resolve("out.txt"),
      [&](ByteSink& sink) {
        for (const std::string& piece : pieces) sink.write(piece);
      },
      KeepPrevious::NO);
  EXPECT_EQ(ScratchDirectory::readFile("out.txt"), expected);

  const auto failing = [&](ByteSink& sink) {
    for (const std::string& piece : pieces) sink.write(piece);
    throw FileError("the list went away");
  };
  EXPECT_THROW(replaceFile(SaveTarget::resolve("out.txt"), failing, KeepPrevious::YES), FileError);
  EXPECT_EQ(ScratchDirectory::readFile("out.txt"), expected);
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"out.txt"});
}

// A link to a directory on the way leads the new file into that directory.
TEST_F(ListFileTest, NewFileThroughALinkedDirectoryIsMadeThere) {
  std::filesystem::create_directory("shelf");
  std::filesystem::create_symlink("shelf", "via");
  replaceFileContents("via/new.txt", "text");
  EXPECT_EQ(ScratchDirectory::readFile("shelf/new.txt"), "text");
  EXPECT_EQ(ScratchDirectory::entries(), (std::vector<std::string>{"shelf", "via"}));
}

// A link that leads nowhere, into a loop or to a directory is a file error,
// and the save creates nothing.
TEST_F(ListFileTest, SaveThroughABrokenLinkFails) {
  std::filesystem::create_symlink("missing.vcb", "dangling.vcb");
  std::filesystem::create_symlink("loop-b.vcb", "loop-a.vcb");
  std::filesystem::create_symlink("loop-a.vcb", "loop-b.vcb");
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("folder", "folder.vcb");
  const std::vector<std::string> before = ScratchDirectory::entries();
  for (const char* name : {"dangling.vcb", "loop-a.vcb", "folder.vcb"}) {
    EXPECT_THROW(saveList(name, exampleList()), FileError) << name;
  }
  EXPECT_EQ(ScratchDirectory::entries(), before);
  EXPECT_TRUE(std::filesystem::is_empty("folder"));
}

// A save writes only regular files: a link to a FIFO or to a device is a file
// error that names why, and the node, the link and the directory stay as
// they were.
TEST_F(ListFileTest, SaveThroughALinkToANodeThatIsNoFileIsRefused) {
  struct Case {
    const char* node;
    mode_t type;
    bool needsRoot;
  };
  const std::vector<Case> cases{{.node = "pipe", .type = S_IFIFO, .needsRoot = false},
                                {.node = "zero", .type = S_IFCHR, .needsRoot = true}};
  std::filesystem::create_directory("d");
  for (const Case& each : cases) {
    if (each.needsRoot && ::geteuid() != 0) continue;  // only root may make a device
    const std::string node = "d/"s + each.node;
    ASSERT_EQ(::mknod(node.c_str(), each.type | 0666, each.type == S_IFCHR ? makedev(1, 5) : 0), 0)
        << node << ": " << std::strerror(errno);
    const std::string link = each.node + ".vcb"s;
    std::filesystem::create_symlink(node, link);
    const std::vector<std::string> before = ScratchDirectory::entries();
    try {
      saveList(link, exampleList());
      ADD_FAILURE() << link << " was written";
    } catch (const FileError& error) {
      EXPECT_STREQ(error.what(), "not a regular file") << link;
    }
    struct stat status {};
    ASSERT_EQ(::stat(node.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & S_IFMT, each.type) << node;
    EXPECT_EQ(std::filesystem::read_symlink(link), node);
    EXPECT_EQ(ScratchDirectory::entries(), before);
  }
}

// When FILE~ already is the list file (a save cut off between keeping it and
// replacing it, or a link made by hand), keeping the previous version makes
// no second name that would be left over.
TEST_F(ListFileTest, PreviousVersionThatIsAlreadyTheListLeavesNoTemporary) {
  ScratchDirectory::writeFile("a.vcb", EXAMPLE_BYTES);
  ASSERT_EQ(::link("a.vcb", "a.vcb~"), 0);
  saveList("a.vcb", bigList(2, 3));
  EXPECT_EQ(ScratchDirectory::entries(), (std::vector<std::string>{"a.vcb", "a.vcb~"}));
  EXPECT_EQ(ScratchDirectory::readFile("a.vcb"), listFileBytes(bigList(2, 3)));
  EXPECT_EQ(ScratchDirectory::readFile("a.vcb~"), EXAMPLE_BYTES);
}

// Each failure names its reason after what failed, for the command line.
TEST_F(ListFileTest, FileErrorsEndWithTheReason) {
  std::filesystem::create_directory("folder.vcb");
  VocabList list;
  const std::vector<std::pair<std::string, std::string>> cases{
      {"absent.vcb", "cannot open the list file: No such file or directory"},
      {"folder.vcb", "Is a directory"}};
  for (const auto& [name, message] : cases) {
    try {
      loadList(name, list);
      ADD_FAILURE() << name << " was read";
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  try {
    saveList("folder.vcb", exampleList());
    ADD_FAILURE() << "a directory was written";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "Is a directory");
  }
}

// The new list is a new file: another hard link to the old one keeps the old
// list (the manual page says so).
TEST_F(ListFileTest, SaveBreaksAHardLink) {
  ScratchDirectory::writeFile("french.vcb", "old\r\n");
  ASSERT_EQ(::link("french.vcb", "other.vcb"), 0);
  saveList("french.vcb", exampleList());
  EXPECT_EQ(ScratchDirectory::readFile("french.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::readFile("other.vcb"), "old\r\n");
}

TEST_F(ListFileTest, LoadKeepsPositionsAboveTheNewList) {
  VocabList list = bigList(3, 2);
  ScratchDirectory::writeFile("one.vcb", EXAMPLE_BYTES);
  loadList("one.vcb", list);
  EXPECT_EQ(list.wordCount, 1);
  EXPECT_EQ(list.words[1], "a");
  EXPECT_EQ(list.words[2], "cc") << "positions above wordCount are not touched";
}

// Lists whose files take many reads load whole, texts across the reads' edges
// included, into a list that held another one.
TEST_F(ListFileTest, LoadsFilesOfManyReads) {
  for (const VocabList& saved : {bigList(MAX_WORDS, 300), bigList(7, MAX_TEXT_BYTES)}) {
    saveList("big.vcb", saved);
    VocabList list = bigList(MAX_WORDS, 1);
    loadList("big.vcb", list);
    EXPECT_EQ(list.comment, saved.comment);
    EXPECT_EQ(list.wordCount, saved.wordCount);
    for (int i = 1; i <= saved.wordCount; ++i) {
      EXPECT_EQ(list.word(i), saved.word(i)) << i;
      EXPECT_EQ(list.definition(i), saved.definition(i)) << i;
    }
  }
}

// Files the reader must refuse; the list in memory stays exactly as it was.
TEST_F(ListFileTest, FailedLoadLeavesTheListWhole) {
  ScratchDirectory::writeFile("comment-only.vcb", "x\r\n");
  ScratchDirectory::writeFile("empty.vcb", "");
  ScratchDirectory::writeFile("blank-end.vcb", "x\r\n\"a\",\"b\"\r\n\"c\",\"d\"\r\n\r\n");
  ScratchDirectory::writeFile("lf-only.vcb", "x\n\"a\",\"b\"\n");
  std::string tooMany = "x\r\n";
  for (int i = 0; i <= MAX_WORDS; ++i) tooMany += "\"w\",\"d\"\r\n";
  ScratchDirectory::writeFile("too-many.vcb", tooMany);
  std::filesystem::create_directory("folder.vcb");

  const VocabList before = bigList(4, 3);
  for (const char* name : {"comment-only.vcb", "empty.vcb", "blank-end.vcb", "lf-only.vcb",
                           "too-many.vcb", "missing.vcb", "folder.vcb"}) {
    VocabList list = before;
    EXPECT_THROW(loadList(name, list), FileError) << name;
    EXPECT_EQ(list.comment, before.comment) << name;
    EXPECT_EQ(list.wordCount, before.wordCount) << name;
    EXPECT_EQ(list.words, before.words) << name;
    EXPECT_EQ(list.definitions, before.definitions) << name;
  }
}

// Writes the example list so that it ends the file at `size` bytes, with a
// hole of bytes 0 before it: a sparse file that costs no disk space.
void writeListEndingAt(const char* name, std::size_t size) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const auto at = static_cast<off_t>(size - EXAMPLE_BYTES.size());
  ASSERT_EQ(::pwrite(fd, EXAMPLE_BYTES.data(), EXAMPLE_BYTES.size(), at),
            static_cast<ssize_t>(EXAMPLE_BYTES.size()));
  ::close(fd);
}

// A file that ends exactly at the bound is still read; one that is larger is
// refused from its size before anything is read, however much of it is a hole.
TEST_F(ListFileTest, FilesLargerThanAnyListAreRefused) {
  struct Case {
    std::size_t size;
    bool loads;
  };
  for (const Case c : {Case{MAX_LIST_FILE_BYTES, true}, Case{MAX_LIST_FILE_BYTES + 1, false},
                       Case{std::size_t{10} << 30, false}}) {
    ASSERT_NO_FATAL_FAILURE(writeListEndingAt("huge.vcb", c.size));
    VocabList list;
    if (c.loads) {
      EXPECT_EQ(readListComment("huge.vcb"), "x");
      loadList("huge.vcb", list);
      EXPECT_EQ(list.wordCount, 1) << c.size;
    } else {
      EXPECT_THROW(readListComment("huge.vcb"), FileError) << c.size;
      EXPECT_THROW(loadList("huge.vcb", list), FileError) << c.size;
      EXPECT_EQ(list.wordCount, 0) << c.size;
    }
  }
}

// A file that was small when it was opened and then grows: the read fails
// once it passes the bound, and not before.
TEST_F(ListFileTest, AFileGrowingPastTheBoundWhileReadFails) {
  for (const std::size_t size : {MAX_LIST_FILE_BYTES, MAX_LIST_FILE_BYTES + 1}) {
    ScratchDirectory::writeFile("grow.vcb", "");
    FileByteSource source("grow.vcb");
    ASSERT_NO_FATAL_FAILURE(writeListEndingAt("grow.vcb", size));
    if (size <= MAX_LIST_FILE_BYTES) {
      EXPECT_EQ(readList(source, MAX_WORDS).comment, "x");
    } else {
      EXPECT_THROW(readList(source, MAX_WORDS), FileError);
    }
  }
}

TEST_F(ListFileTest, CommentFailures) {
  ScratchDirectory::writeFile("empty.vcb", "");
  ScratchDirectory::writeFile("zeros.vcb", "\0\0\0"s);
  ScratchDirectory::writeFile("long.vcb", std::string(MAX_TEXT_BYTES + 1, 'c') + "\r\n");
  std::filesystem::create_directory("folder.vcb");
  for (const char* name : {"empty.vcb", "zeros.vcb", "long.vcb", "missing.vcb", "folder.vcb"}) {
    EXPECT_THROW(readListComment(name), FileError) << name;
  }
}

// The comment is read in growing pieces: lines that end on or across the
// pieces' edges, and a file that is mostly bytes 0, come out whole.
TEST_F(ListFileTest, CommentOfAnyLengthUpToTheLimit) {
  for (std::size_t length : {0u, 1u, 4094u, 4095u, 4096u, 4097u, 12287u, 12288u, 32767u}) {
    const std::string text(length, 'c');
    ScratchDirectory::writeFile("c.vcb", text + "\r\n\"a\",\"b\"\r\n");
    EXPECT_EQ(readListComment("c.vcb"), text) << length;
    ScratchDirectory::writeFile("c.vcb", text + "\r");
    EXPECT_EQ(readListComment("c.vcb"), text) << length << ", CR at the end";
  }
  ScratchDirectory::writeFile("z.vcb", std::string(100000, '\0') + "x\r\n");
  EXPECT_EQ(readListComment("z.vcb"), "x");
}

TEST_F(ListFileTest, CommentIgnoresWhatFollowsTheFirstLine) {
  ScratchDirectory::writeFile("pairs-damaged.vcb", "good comment\r\n" + std::string(1 << 20, 'a'));
  EXPECT_EQ(readListComment("pairs-damaged.vcb"), "good comment");
}

TEST_F(ListFileTest, NamesOutsideTheCurrentDirectoryAreRefused) {
  std::filesystem::create_directory("sub");
  ScratchDirectory::writeFile("sub/x.vcb", EXAMPLE_BYTES);
  for (const std::string& name :
       {"sub/x.vcb"s, "./x.vcb"s, "../x.vcb"s, "x\0.vcb"s, "/tmp/x.vcb"s}) {
    VocabList list;
    EXPECT_THROW(saveList(name, exampleList()), FileError) << name;
    EXPECT_THROW(readListComment(name), FileError) << name;
    EXPECT_THROW(loadList(name, list), FileError) << name;
    EXPECT_EQ(list.wordCount, 0);
  }
  EXPECT_EQ(ScratchDirectory::readFile("sub/x.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"sub"});
}

TEST_F(ListFileTest, FifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("pipe.vcb", 0600), 0);
  VocabList list;
  EXPECT_THROW(readListComment("pipe.vcb"), FileError);
  EXPECT_THROW(loadList("pipe.vcb", list), FileError);
}

TEST_F(ListFileTest, SaveOverADirectoryFailsAndLeavesNothingBehind) {
  std::filesystem::create_directory("verbs.vcb");
  ScratchDirectory::writeFile("verbs.vcb/inside", "kept");
  EXPECT_THROW(saveList("verbs.vcb", exampleList()), FileError);
  EXPECT_TRUE(std::filesystem::is_directory("verbs.vcb"));
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb/inside"), "kept");
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"verbs.vcb"});
}

TEST_F(ListFileTest, SaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
  if (test_support::rerunWithoutRoot()) return;
  std::filesystem::create_directory("locked");
  ScratchDirectory::writeFile("locked/verbs.vcb", EXAMPLE_BYTES);
  ASSERT_EQ(::chmod("locked", 0555), 0);
  std::filesystem::current_path("locked");
  VocabList list = bigList(2, 10);
  EXPECT_THROW(saveList("verbs.vcb", list), FileError);
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"verbs.vcb"});
  std::filesystem::current_path("..");
}

TEST_F(ListFileTest, ReadOnlyFileIsNotReplaced) {
  if (test_support::rerunWithoutRoot()) return;
  ScratchDirectory::writeFile("verbs.vcb", EXAMPLE_BYTES);
  ASSERT_EQ(::chmod("verbs.vcb", 0444), 0);
  EXPECT_THROW(saveList("verbs.vcb", bigList(2, 10)), FileError);
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"verbs.vcb"});
}

// A small file system that fills up while the new list is written.
class FullDiskTest : public ListFileTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    std::filesystem::create_directory("small");
    if (::mount("tmpfs", "small", "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
    std::filesystem::current_path("small");
  }
  void TearDown() override {
    if (!mounted_) return;
    std::filesystem::current_path("..");
    ::umount("small");
  }

 private:
  bool mounted_ = false;
};

TEST_F(FullDiskTest, FailedSaveKeepsTheOldFileAndNoTemporary) {
  ScratchDirectory::writeFile("verbs.vcb", EXAMPLE_BYTES);
  EXPECT_THROW(saveList("verbs.vcb", bigList(40, 1000)), FileError);
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), EXAMPLE_BYTES);
  EXPECT_EQ(ScratchDirectory::entries(), std::vector<std::string>{"verbs.vcb"});
  saveList("verbs.vcb", bigList(2, 100));
  EXPECT_EQ(ScratchDirectory::readFile("verbs.vcb"), listFileBytes(bigList(2, 100)))
      << "the space came back";
}

}  // namespace
}  // namespace lexibox
