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
#include <fstream>
#include <optional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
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
      {"records.bna.tallyglass-tested-a1B2c3", true},  // tested, before its deletion
      {"records.bna.tallyglass-tested-a1B2c", false},
      {"records.bna.tallyglass-Tested-a1B2c3", false},
      {"records.bna.tallyglass-tested_a1B2c3", false},
      {"records.bna.tallyglass-tested", true},         // "tested" is six letters
      {"records.bna.tallyglass-tested-tested-a1B2c3", false},  // another file's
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

  // The regular files of such names that stay are named: a finish of a file
  // under another name, or of one not there, may have left them.
  std::vector<std::string> kept;
  for (const char* name : {"Records.bna.tallyglass-a1B2c3", "other.bna.tallyglass-a1B2c3",
                           "records.bna.tallyglass-ZZZZZZ", "records.bna.tallyglass-backup",
                           "records.bna.tallyglass-c0PY00"})
    kept.push_back((dir.path() / name).string());
  EXPECT_EQ(RemoveTemporariesBeside(opened.string()), kept);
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

// The name of a temporary file follows from its inode and the file it was
// made from, as that was read.
TEST_P(RemoveTemporariesBesideEitherWay, TemporaryNameBesideIsTheNameOfThatInodeAndFile) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  WriteFileBytes(opened, "pairs\r\n");
  const std::optional<FileIdentity> read = IdentifyFile(opened.string());
  ASSERT_TRUE(read);
  const fs::path made = dir.path() / testing::LeftOverFileBeside(opened, "");
  struct stat status {};
  ASSERT_EQ(::stat(made.c_str(), &status), 0);
  EXPECT_EQ(TemporaryNameBeside(opened.string(), status.st_ino, *read), made.string());
  FileIdentity other = *read;
  ++other.size;
  EXPECT_NE(TemporaryNameBeside(opened.string(), status.st_ino, other), made.string());
  EXPECT_NE(TemporaryNameBeside(opened.string(), status.st_ino + 1, *read), made.string());
}

// What the end of a review leaves when it is cut off while it puts the
// remaining pairs in the opened file's place: the two files swap names, and
// the file taken out is tested, then given its tested name and deleted.
// Before the swap, the remaining pairs beside the file read, unchanged, go;
// after it, the file taken out stays until it is tested and named so: it
// may hold what another program changed.
TEST(RemoveTemporariesBeside, WhatACutOffReplacementLeaves) {
  struct Case {
    const char* name;
    const char* opened;  // what the opened file holds
    const char* taken;   // what the file under the temporary name of the remaining pairs holds
    bool tested;         // that file was tested and given its tested name
    bool removed;
  };
  constexpr const char* kRead = "all pairs\r\n";       // the file read, with this inode
  constexpr const char* kRemaining = "remaining pairs\r\n";
  const Case kCases[] = {
      {"before the swap", kRead, kRemaining, false, true},
      {"after the swap", kRemaining, kRead, false, false},
      {"after the swap, tested", kRemaining, kRead, true, true},
      {"a changed file swapped out", kRemaining, "changed\r\n", false, false},
      {"a changed file swapped back", "changed\r\n", kRemaining, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path opened = dir.path() / "records.bna";
    fs::create_directory(dir.path() / "elsewhere");
    const fs::path read = dir.path() / "elsewhere" / "read";
    const fs::path remaining = dir.path() / "elsewhere" / "remaining";
    WriteFileBytes(read, kRead);
    WriteFileBytes(remaining, kRemaining);
    const std::optional<FileIdentity> identity = IdentifyFile(read.string());
    ASSERT_TRUE(identity);
    struct stat status {};
    ASSERT_EQ(::stat(remaining.c_str(), &status), 0);
    const fs::path temporary = TemporaryNameBeside(opened.string(), status.st_ino, *identity);
    fs::path taken = temporary;
    if (c.tested) taken = TestedNameBeside(opened.string(), identity->inode);
    for (const auto& [path, text] : {std::pair{opened, c.opened}, std::pair{taken, c.taken}}) {
      if (text == kRead)
        fs::rename(read, path);
      else if (text == kRemaining)
        fs::rename(remaining, path);
      else
        WriteFileBytes(path, text);
    }
    const std::vector<std::string> kept = RemoveTemporariesBeside(opened.string());
    std::vector<std::string> left{"elsewhere", "records.bna"};
    if (!c.removed) left.push_back(taken.filename().string());
    EXPECT_EQ(FileNamesIn(dir.path()), left);
    EXPECT_EQ(ReadFileBytes(opened), c.opened);
    if (!c.removed) {
      EXPECT_EQ(ReadFileBytes(taken), c.taken);
      EXPECT_EQ(kept, std::vector<std::string>{taken.string()});
    } else {
      EXPECT_EQ(kept, std::vector<std::string>{});
    }
  }
}

// The end of a review that deletes a file moves it aside under a temporary
// name of its own, tests it there, gives it its tested name and deletes it.
// The removal in that folder, beside any file, takes a file under its tested
// name, made there by the program and held by no program: not one moved in
// from another folder, a copy, the file being opened (by its name or
// through a link), nor a file moved aside and not yet tested.
TEST(RemoveTemporariesBeside, TakesATestedFileOfItsOwnFolderOnly) {
  struct Case {
    const char* name;
    const char* folder;   // where the file is tested and named, under dir
    bool held;            // a running program holds it
    bool open_it;         // the file opened is the tested file itself
    bool link_to_it;      // the file opened is a link to it
    bool removed;
  };
  const Case kCases[] = {
      {"tested here", "here", false, false, false, true},
      {"held by a running program", "here", true, false, false, false},
      {"tested in another folder and moved here", "there", false, false, false, false},
      {"opened itself", "here", false, true, false, false},
      {"opened through a link", "here", false, false, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path here = dir.path() / "here";
    fs::create_directory(here);
    fs::create_directory(dir.path() / "there");
    const fs::path opened = here / "records.bna";
    WriteFileBytes(opened, "pairs\r\n");
    WriteFileBytes(dir.path() / c.folder / "gone.bna", "every pair\r\n");
    struct stat status {};
    ASSERT_EQ(::stat((dir.path() / c.folder / "gone.bna").c_str(), &status), 0);
    const fs::path named = TestedNameBeside((dir.path() / c.folder / "gone.bna").string(), status.st_ino);
    ASSERT_TRUE(IsTemporaryNameOf(named.filename().string(), "gone.bna")) << named;
    fs::rename(dir.path() / c.folder / "gone.bna", named);
    const fs::path tested = here / named.filename();
    if (named != tested) fs::rename(named, tested);
    WriteFileBytes(here / "gone.bna.tallyglass-tested-backup", "kept\r\n");
    std::string copy = tested.filename().string();
    copy.back() = copy.back() == 'x' ? 'y' : 'x';
    fs::copy_file(tested, here / copy);
    // Moved aside under the temporary name of its own inode, not yet tested.
    WriteFileBytes(here / "aside.bna", "every pair\r\n");
    const std::optional<FileIdentity> aside_identity = IdentifyFile((here / "aside.bna").string());
    ASSERT_TRUE(aside_identity);
    const fs::path aside =
        TemporaryNameBeside((here / "aside.bna").string(), aside_identity->inode, *aside_identity);
    fs::rename(here / "aside.bna", aside);
    const int running = c.held ? ::open(tested.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.held) {
      ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    }
    fs::path open = opened;
    if (c.open_it) open = tested;
    if (c.link_to_it) {
      open = here / "look.bna";
      fs::create_symlink(tested.filename(), open);
    }

    const std::vector<std::string> kept = RemoveTemporariesBeside(open.string());
    if (running >= 0) ::close(running);
    std::vector<std::string> left{aside.filename().string(), copy,
                                  "gone.bna.tallyglass-tested-backup", "records.bna"};
    if (c.link_to_it) left.push_back("look.bna");
    if (!c.removed) left.push_back(tested.filename().string());
    std::ranges::sort(left);
    EXPECT_EQ(FileNamesIn(here), left);
    if (!c.removed) {
      EXPECT_EQ(ReadFileBytes(tested), "every pair\r\n");
    }
    EXPECT_EQ(ReadFileBytes(opened), "pairs\r\n");
    EXPECT_EQ(ReadFileBytes(aside), "every pair\r\n");
    // Named: all that stays but the file opened and a file a program holds.
    std::vector<std::string> named_kept{aside.string(), (here / copy).string(),
                                        (here / "gone.bna.tallyglass-tested-backup").string()};
    if (!c.removed && !c.held && !c.open_it && !c.link_to_it) named_kept.push_back(tested.string());
    std::ranges::sort(named_kept);
    EXPECT_EQ(kept, named_kept);
  }
}

// The removal leaves every file that may hold a record pair found nowhere
// else, and names it: the remaining pairs of a file that another program
// deleted, replaced or changed since they were written, and a file moved
// aside for its deletion and not yet tested, whether or not another program
// added pairs to it meanwhile.
TEST(RemoveTemporariesBeside, LeavesWhatMayHoldAPairFoundNowhereElse) {
  struct Case {
    const char* name;
    bool moved_aside;  // else the remaining pairs of records.bna
    const char* then;  // what another program did: "deleted", "replaced", "appended" or ""
    bool open_records;  // the file opened is records.bna, else other.bna
  };
  const Case kCases[] = {
      {"remaining pairs, the file deleted", false, "deleted", false},
      {"remaining pairs, the file replaced", false, "replaced", true},
      {"remaining pairs, the file appended to", false, "appended", true},
      {"moved aside", true, "", false},
      {"moved aside, pairs added", true, "appended", false},
      {"moved aside, another file put under its name", true, "replaced", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path records = dir.path() / "records.bna";
    WriteFileBytes(records, "b1\r\na1\r\nb2\r\na2\r\n");
    WriteFileBytes(dir.path() / "other.bna", "pairs\r\n");
    fs::path left_over;
    std::string content;
    if (c.moved_aside) {
      const std::optional<FileIdentity> identity = IdentifyFile(records.string());
      ASSERT_TRUE(identity);
      left_over = TemporaryNameBeside(records.string(), identity->inode, *identity);
      fs::rename(records, left_over);
      content = "b1\r\na1\r\nb2\r\na2\r\n";
    } else {
      left_over = dir.path() / testing::LeftOverFileBeside(records, "b2\r\na2");
      content = "b2\r\na2\r\n";
    }
    const fs::path changed = c.moved_aside ? left_over : records;
    if (std::string_view(c.then) == "deleted") fs::remove(records);
    if (std::string_view(c.then) == "replaced") {
      WriteFileBytes(dir.path() / "new", "b9\r\na9\r\n");
      fs::rename(dir.path() / "new", records);
    }
    if (std::string_view(c.then) == "appended") {
      std::ofstream(changed, std::ios::binary | std::ios::app) << "b3\r\na3\r\n";
      if (c.moved_aside) content += "b3\r\na3\r\n";
    }
    const fs::path open = c.open_records ? records : dir.path() / "other.bna";
    EXPECT_EQ(RemoveTemporariesBeside(open.string()), std::vector<std::string>{left_over.string()});
    EXPECT_TRUE(fs::exists(left_over));
    if (fs::exists(left_over)) {
      EXPECT_EQ(ReadFileBytes(left_over), content);
    }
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
    // Cut off while the remaining pairs are written, and at the deletion of
    // a file tested there.
    testing::LeftOverFileBeside(file, "half of the remaining pairs");
    WriteFileBytes(batches / "done.bna", "every pair\r\n");
    struct stat status {};
    ASSERT_EQ(::stat((batches / "done.bna").c_str(), &status), 0);
    fs::rename(batches / "done.bna", TestedNameBeside((batches / "done.bna").string(), status.st_ino));
    testing::LeftOverFileBeside(link, "");
    WriteFileBytes(batches / "batch.bna.tallyglass-backup", "kept\r\n");
    WriteFileBytes(batches / "records.bna.tallyglass-a1B2c3", "kept\r\n");
    ASSERT_EQ(FileNamesIn(batches).size(), 5u);

    const fs::path folder = fs::canonical(batches);
    EXPECT_EQ(RemoveTemporariesBeside(link.string()),
              (std::vector<std::string>{(folder / "batch.bna.tallyglass-backup").string(),
                                        (folder / "records.bna.tallyglass-a1B2c3").string()}));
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
    ASSERT_TRUE(remainder.CreateTemporaryBeside(opened.string(), *IdentifyFile(opened.string()),
                                                0644, error))
        << error;
    name = remainder.Path();
    // Being written: neither removed nor named.
    EXPECT_EQ(RemoveTemporariesBeside(opened.string()), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(name));
    ASSERT_TRUE(remainder.Line("remaining pairs", error)) << error;
    ASSERT_TRUE(remainder.Close(error)) << error;
    hold = remainder.Hold();
  }
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(hold->Names(name));
  // Written, its place not yet taken.
  EXPECT_EQ(RemoveTemporariesBeside(opened.string()), std::vector<std::string>{});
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
  EXPECT_EQ(RemoveTemporariesBeside(opened.string()), std::vector<std::string>{});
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
  if (!testing::WaitForChild(remover, std::chrono::seconds(10), status))
    FAIL() << "the removal still waited after 10 seconds";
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
  ASSERT_TRUE(remainder.CreateTemporaryBeside(opened.string(), *IdentifyFile(opened.string()), 0644,
                                              error))
      << error;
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
  ASSERT_TRUE(remainder.CreateTemporaryBeside(opened.string(), FileIdentity{}, 0644, error)) << error;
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
  WriteFileBytes(dir.path() / "a.bna", "pairs\r\n");
  const std::string of_a = testing::LeftOverFileBeside(dir.path() / "a.bna", "");
  const std::string of_gone = testing::LeftOverFileBeside(dir.path() / "gone.bna", "");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  const std::vector<std::string> kept = RemoveTemporariesBeside("a.bna");
  fs::current_path(previous);
  EXPECT_EQ(kept, std::vector<std::string>{"./" + of_gone});
  EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"a.bna", of_gone}));
  EXPECT_EQ(RemoveTemporariesBeside((dir.path() / "missing" / "a.bna").string()),
            std::vector<std::string>{});
  EXPECT_EQ(RemoveTemporariesBeside(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace marc::reviewapp
