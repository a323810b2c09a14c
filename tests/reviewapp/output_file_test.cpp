#include "reviewapp/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "left_over_file.h"
#include "reviewapp/reviewapp_internal.h"
#include "support/test_support.h"

namespace marc::reviewapp {
namespace {

namespace fs = std::filesystem;
using marc::testing::FileNamesIn;
using marc::testing::ReadFileBytes;
using marc::testing::TempDir;
using marc::testing::WriteFileBytes;

TEST(IsTemporaryNameOf, TheFileNameTheMarkAndSixLettersOrDigits) {
  struct Case {
    const char* name;
    bool want;
  };
  const Case kCases[] = {
      {"records.bna.tallyglass-a1B2c3", true},
      {"records.bna.tallyglass-ZZZZZZ", true},
      {"records.bna.tallyglass-000000", true},
      {"records.bna.tallyglass-a1B2c", false},     // five
      {"records.bna.tallyglass-a1B2c3d", false},   // seven
      {"records.bna.tallyglass-a1B2c_", false},    // not a letter or digit
      {"records.bna.tallyglass-a1B2\xC3\xA9", false},  // six octets, one a letter of two
      {"records.bna.tallyglass-a1 2c3", false},
      {"records.bna.Tallyglass-a1B2c3", false},    // letter case counts
      {"records.bna.tallyglass_a1B2c3", false},
      {"records.bna.a1B2c3", false},               // a name a user may give a copy
      {"records.bna.backup", false},
      {"records.bna.tallyglass-a1B2c3.bak", false},
      {"Records.bna.tallyglass-a1B2c3", false},    // another file's
      {"records.bn.tallyglass-a1B2c3", false},
      {"other.bna.tallyglass-a1B2c3", false},
      {"xrecords.bna.tallyglass-a1B2c3", false},
      {"records.bna", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsTemporaryNameOf(c.name, "records.bna"), c.want);
  }
}

// The two ways a temporary file is made: without a name first, and, on a
// file system without unnamed files, under a name of its own that then
// takes the mark.
struct CreationWay {
  const char* name;
  bool unnamed_first;
};

const CreationWay kCreationWays[] = {{"UnnamedFirst", true}, {"NamedFirst", false}};

void PrintTo(const CreationWay& c, std::ostream* os) { *os << c.name; }

class RemoveTemporariesBesideEitherWay : public ::testing::TestWithParam<CreationWay> {
 protected:
  RemoveTemporariesBesideEitherWay()
      : previous_(SetUnnamedTemporaryFiles(GetParam().unnamed_first)) {}
  ~RemoveTemporariesBesideEitherWay() override { SetUnnamedTemporaryFiles(previous_); }

 private:
  bool previous_;
};

INSTANTIATE_TEST_SUITE_P(All, RemoveTemporariesBesideEitherWay, ::testing::ValuesIn(kCreationWays),
                         [](const auto& p) { return std::string(p.param.name); });

// What a finish killed while it wrote the remaining pairs leaves, and files
// of names like it: only the leftovers of the opened file go, and only those
// the program made.
TEST_P(RemoveTemporariesBesideEitherWay, RemovesTheLeftoversOfThatFileOnly) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  WriteFileBytes(opened, "pairs\r\n");
  const std::string made = testing::LeftOverFileBeside(opened, "half of the remaining pairs");
  ASSERT_TRUE(IsTemporaryNameOf(made, "records.bna")) << made;
  EXPECT_EQ(ReadFileBytes(dir.path() / made), "half of the remaining pairs\r\n");
  const std::string second = testing::LeftOverFileBeside(opened, "");
  ASSERT_TRUE(fs::exists(dir.path() / second));
  for (const char* name :
       {"records.bna.tallyglass-ZZZZZZ", "records.bna.tallyglass-backup", "other.bna",
        "other.bna.tallyglass-a1B2c3", "records.bna.tallyglass-a1B2c",
        "records.bna.tallyglass-a1B2c3d", "records.bna.tallyglass-a1B2c_", "records.bna.backup",
        "records.bna.a1B2c3", "Records.bna.tallyglass-a1B2c3",
        "records.bna.tallyglass-a1B2c3.bak"})
    WriteFileBytes(dir.path() / name, "kept\r\n");
  // A copy of a leftover under another name of the form is no file the program made.
  fs::copy_file(dir.path() / made, dir.path() / "records.bna.tallyglass-c0PY00");
  // Nor are a folder and a link of such a name.
  fs::create_directory(dir.path() / "records.bna.tallyglass-d4E5f6");
  fs::create_symlink(dir.path() / "other.bna", dir.path() / "records.bna.tallyglass-g7H8i9");

  RemoveTemporariesBeside(opened.string());
  EXPECT_EQ(FileNamesIn(dir.path()),
            (std::vector<std::string>{
                "Records.bna.tallyglass-a1B2c3", "other.bna", "other.bna.tallyglass-a1B2c3",
                "records.bna", "records.bna.a1B2c3", "records.bna.backup",
                "records.bna.tallyglass-ZZZZZZ", "records.bna.tallyglass-a1B2c",
                "records.bna.tallyglass-a1B2c3.bak", "records.bna.tallyglass-a1B2c3d",
                "records.bna.tallyglass-a1B2c_", "records.bna.tallyglass-backup",
                "records.bna.tallyglass-c0PY00", "records.bna.tallyglass-d4E5f6",
                "records.bna.tallyglass-g7H8i9"}));
  EXPECT_EQ(ReadFileBytes(opened), "pairs\r\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / "other.bna"), "kept\r\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / "records.bna.tallyglass-backup"), "kept\r\n");
}

// The name of a temporary file follows from its inode alone.
TEST_P(RemoveTemporariesBesideEitherWay, TemporaryNameBesideIsTheNameOfThatInode) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  const fs::path made = dir.path() / testing::LeftOverFileBeside(opened, "");
  struct stat status {};
  ASSERT_EQ(::stat(made.c_str(), &status), 0);
  EXPECT_EQ(TemporaryNameBeside(opened.string(), status.st_ino), made.string());
}

// What the end of a review leaves when it is cut off while it puts the
// remaining pairs in the opened file's place. They first take the temporary
// name of the inode that was read, and the two files then swap: either way
// the file under that name is a leftover that the next open removes. A file
// under it that is neither the opened file's nor marked as its own is kept:
// it may hold what another program changed.
TEST(RemoveTemporariesBeside, WhatACutOffReplacementLeaves) {
  struct Case {
    const char* name;
    const char* opened;  // what the opened file holds
    const char* marked;  // what the file under the mark of the inode read holds
    bool removed;
  };
  constexpr const char* kRead = "all pairs\r\n";  // the file read, with this inode
  const Case kCases[] = {
      {"before the swap", kRead, "remaining pairs\r\n", true},
      {"after the swap", "remaining pairs\r\n", kRead, true},
      {"a changed file swapped out", "remaining pairs\r\n", "changed\r\n", false},
      {"a changed file swapped back", "changed\r\n", "remaining pairs\r\n", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path opened = dir.path() / "records.bna";
    fs::create_directory(dir.path() / "elsewhere");
    const fs::path read = dir.path() / "elsewhere" / "read";
    WriteFileBytes(read, kRead);
    struct stat status {};
    ASSERT_EQ(::stat(read.c_str(), &status), 0);
    const fs::path marked = TemporaryNameBeside(opened.string(), status.st_ino);
    for (const auto& [path, text] : {std::pair{opened, c.opened}, std::pair{marked, c.marked}}) {
      if (text == kRead)
        fs::rename(read, path);
      else
        WriteFileBytes(path, text);
    }
    RemoveTemporariesBeside(opened.string());
    std::vector<std::string> left{"elsewhere", "records.bna"};
    if (!c.removed) left.push_back(marked.filename().string());
    EXPECT_EQ(FileNamesIn(dir.path()), left);
    EXPECT_EQ(ReadFileBytes(opened), c.opened);
    if (!c.removed) {
      EXPECT_EQ(ReadFileBytes(marked), c.marked);
    }
  }
}

// The end of a review that deletes a file moves it aside first, under the
// mark of its own inode; cut off there, it leaves it beside a name under
// which nothing is left. The removal beside any file of that folder takes
// such a file when the program made it and no program holds it; a file of
// that form that the program did not make, and a copy, stay.
TEST(RemoveTemporariesBeside, TakesALeftoverBesideANameUnderWhichNothingIsLeft) {
  struct Case {
    const char* name;
    bool held;             // a running program holds the leftover
    std::string_view put_there;  // under the name it was beside: "file", "link" or nothing
    bool removed;
  };
  const Case kCases[] = {
      {"nothing under the name", false, "", true},
      {"held by a running program", true, "", false},
      {"a file under the name", false, "file", false},
      {"a link to nothing under the name", false, "link", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path opened = dir.path() / "records.bna";
    WriteFileBytes(opened, "pairs\r\n");
    const fs::path gone = dir.path() / "gone.bna";
    const std::string made = testing::LeftOverFileBeside(gone, "every pair");
    ASSERT_TRUE(IsTemporaryNameOf(made, "gone.bna")) << made;
    WriteFileBytes(dir.path() / "gone.bna.tallyglass-backup", "kept\r\n");
    fs::copy_file(dir.path() / made, dir.path() / "gone.bna.tallyglass-c0PY00");
    if (c.put_there == "file") WriteFileBytes(gone, "new pairs\r\n");
    if (c.put_there == "link") fs::create_symlink("nowhere.bna", gone);
    const int running = c.held ? ::open((dir.path() / made).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.held) {
      ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    }

    RemoveTemporariesBeside(opened.string());
    if (running >= 0) ::close(running);
    std::vector<std::string> left{"gone.bna.tallyglass-backup", "gone.bna.tallyglass-c0PY00",
                                  "records.bna"};
    if (!c.put_there.empty()) left.push_back("gone.bna");
    if (!c.removed) left.push_back(made);
    std::ranges::sort(left);
    EXPECT_EQ(FileNamesIn(dir.path()), left);
    if (!c.removed) {
      EXPECT_EQ(ReadFileBytes(dir.path() / made), "every pair\r\n");
    }
    EXPECT_EQ(ReadFileBytes(opened), "pairs\r\n");
  }
}

// Given a symbolic link, a relative one or a link to another link, the
// removal looks beside the file it leads to too, where a finish writes the
// file that replaces it: the leftovers of that file go, as those of the link
// beside the link do, and no other file.
TEST(RemoveTemporariesBeside, LooksBesideTheFileALinkLeadsTo) {
  struct Case {
    const char* name;
    bool chain;  // records.bna leads to chain.bna, which leads to the file
  };
  const Case kCases[] = {{"relative link", false}, {"link to a link", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path batches = dir.path() / "batches";
    const fs::path open = dir.path() / "open";
    fs::create_directory(batches);
    fs::create_directory(open);
    const fs::path file = batches / "batch.bna";
    WriteFileBytes(file, "all pairs\r\n");
    const fs::path link = open / "records.bna";
    if (c.chain) {
      fs::create_symlink(file, open / "chain.bna");
      fs::create_symlink("chain.bna", link);
    } else {
      fs::create_symlink("../batches/batch.bna", link);
    }
    // Cut off while the remaining pairs are written, and just before they
    // take the file's place (under the mark of the file's inode).
    testing::LeftOverFileBeside(file, "half of the remaining pairs");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    WriteFileBytes(TemporaryNameBeside(file.string(), status.st_ino), "remaining pairs\r\n");
    testing::LeftOverFileBeside(link, "");
    WriteFileBytes(batches / "batch.bna.tallyglass-backup", "kept\r\n");
    WriteFileBytes(batches / "records.bna.tallyglass-a1B2c3", "kept\r\n");
    ASSERT_EQ(FileNamesIn(batches).size(), 5u);

    RemoveTemporariesBeside(link.string());
    EXPECT_EQ(FileNamesIn(batches),
              (std::vector<std::string>{"batch.bna", "batch.bna.tallyglass-backup",
                                        "records.bna.tallyglass-a1B2c3"}));
    EXPECT_EQ(FileNamesIn(open), c.chain ? (std::vector<std::string>{"chain.bna", "records.bna"})
                                         : std::vector<std::string>{"records.bna"});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(file), "all pairs\r\n");
  }
}

// A temporary file is held from its creation for as long as its hold is
// kept, past the closing of the file: no removal, in this program or in
// another, takes it for a leftover until then.
TEST_P(RemoveTemporariesBesideEitherWay, LeavesAFileAProgramStillHolds) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  WriteFileBytes(opened, "pairs\r\n");
  std::shared_ptr<const TemporaryHold> hold;
  std::string name;
  {
    OutputFile remainder;
    std::string error;
    ASSERT_TRUE(remainder.CreateTemporaryBeside(opened.string(), 0644, error)) << error;
    name = remainder.Path();
    RemoveTemporariesBeside(opened.string());  // being written
    EXPECT_TRUE(fs::exists(name));
    ASSERT_TRUE(remainder.Line("remaining pairs", error)) << error;
    ASSERT_TRUE(remainder.Close(error)) << error;
    hold = remainder.Hold();
  }
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(hold->Names(name));
  RemoveTemporariesBeside(opened.string());  // written, its place not yet taken
  EXPECT_EQ(ReadFileBytes(name), "remaining pairs\r\n");

  // Another program, which has its own descriptors and locks.
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    RemoveTemporariesBeside(opened.string());
    ::_exit(fs::exists(name) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(name));

  hold.reset();  // the program ends, or its file has taken its place
  RemoveTemporariesBeside(opened.string());
  EXPECT_FALSE(fs::exists(name));
  EXPECT_EQ(FileNamesIn(dir.path()), std::vector<std::string>{"records.bna"});
}

// A pipe and a link under names of leftovers (the names of files the program
// made in another folder, which the link leads to) are no leftovers: the
// removal neither waits on the pipe nor follows the link, and leaves both.
TEST(RemoveTemporariesBeside, LeavesAPipeAndALinkOfALeftoversNameAlone) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  WriteFileBytes(opened, "pairs\r\n");
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directory(elsewhere);
  const std::string linked = testing::LeftOverFileBeside(elsewhere / "records.bna", "linked");
  const std::string piped = testing::LeftOverFileBeside(elsewhere / "records.bna", "");
  fs::create_symlink(elsewhere / linked, dir.path() / linked);
  ASSERT_EQ(::mkfifo((dir.path() / piped).c_str(), 0600), 0);

  // In a process of its own, which is ended if it hangs.
  const pid_t remover = ::fork();
  ASSERT_GE(remover, 0);
  if (remover == 0) {
    RemoveTemporariesBeside(opened.string());
    ::_exit(0);
  }
  int status = 0;
  pid_t ended = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((ended = ::waitpid(remover, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    ::usleep(10000);
  if (ended == 0) {
    ::kill(remover, SIGKILL);
    ::waitpid(remover, &status, 0);
    FAIL() << "the removal still waited after 10 seconds";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::vector<std::string> left = {linked, piped};
  std::ranges::sort(left);
  EXPECT_EQ(FileNamesIn(elsewhere), left);
  left.insert(left.begin(), {"elsewhere", "records.bna"});
  EXPECT_EQ(FileNamesIn(dir.path()), left);
  EXPECT_TRUE(fs::is_symlink(dir.path() / linked));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir.path() / piped)));
  EXPECT_EQ(ReadFileBytes(elsewhere / linked), "linked\r\n");
}

TEST(TemporaryHold, NamesItsFileUntilItIsRemovedOrReplaced) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  WriteFileBytes(opened, "pairs\r\n");
  OutputFile remainder;
  std::string error;
  ASSERT_TRUE(remainder.CreateTemporaryBeside(opened.string(), 0644, error)) << error;
  ASSERT_NE(remainder.Hold(), nullptr);
  const std::string name = remainder.Path();
  EXPECT_TRUE(remainder.Hold()->Names(name));
  EXPECT_FALSE(remainder.Hold()->Names(opened.string()));
  fs::rename(name, name + "x");
  WriteFileBytes(name, "another file\r\n");
  EXPECT_FALSE(remainder.Hold()->Names(name));
  fs::remove(name);
  EXPECT_FALSE(remainder.Hold()->Names(name));
  // A file made another way has none.
  OutputFile report;
  ASSERT_TRUE(report.CreateNew((dir.path() / "report.txt").string(), error)) << error;
  EXPECT_EQ(report.Hold(), nullptr);
}

// A symbolic link to a held file does not name it: the removal after a
// failure leaves the link, and the file.
TEST(TemporaryHold, ALinkToItsFileDoesNotNameIt) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  OutputFile remainder;
  std::string error;
  ASSERT_TRUE(remainder.CreateTemporaryBeside(opened.string(), 0644, error)) << error;
  const fs::path link = dir.path() / "link";
  fs::create_symlink(remainder.Path(), link);
  EXPECT_TRUE(remainder.Hold()->Names(remainder.Path()));
  EXPECT_FALSE(remainder.Hold()->Names(link.string()));
  RemoveOutputFile(link.string(), remainder.Hold().get());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(remainder.Path()));
}

// A bare file name means the current folder; a missing folder is no error.
TEST(RemoveTemporariesBeside, BareNameAndMissingFolder) {
  TempDir dir;
  WriteFileBytes(dir.path() / "b.bna", "pairs\r\n");  // its leftover waits for its open
  const std::string of_a = testing::LeftOverFileBeside(dir.path() / "a.bna", "");
  const std::string of_b = testing::LeftOverFileBeside(dir.path() / "b.bna", "");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  RemoveTemporariesBeside("a.bna");
  fs::current_path(previous);
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"b.bna", of_b}));
  RemoveTemporariesBeside((dir.path() / "missing" / "a.bna").string());
  RemoveTemporariesBeside("");
}

}  // namespace
}  // namespace marc::reviewapp
