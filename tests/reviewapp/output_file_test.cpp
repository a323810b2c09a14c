#include "reviewapp/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// What a finish killed while it wrote the remaining pairs leaves, and files
// of names like it: only the leftovers of the opened file go.
TEST(RemoveTemporariesBeside, RemovesTheLeftoversOfThatFileOnly) {
  TempDir dir;
  const fs::path opened = dir.path() / "records.bna";
  WriteFileBytes(opened, "pairs\r\n");
  // A leftover as the program makes it: created, written, never renamed.
  std::string made;
  {
    OutputFile leftover;
    std::string error;
    ASSERT_TRUE(leftover.CreateTemporaryBeside(opened.string(), 0644, error)) << error;
    ASSERT_TRUE(leftover.Line("half of the remaining pairs", error)) << error;
    made = fs::path(leftover.Path()).filename();
  }
  ASSERT_TRUE(IsTemporaryNameOf(made, "records.bna")) << made;
  for (const char* name :
       {"records.bna.tallyglass-ZZZZZZ", "other.bna", "other.bna.tallyglass-a1B2c3",
        "records.bna.tallyglass-a1B2c", "records.bna.tallyglass-a1B2c3d",
        "records.bna.tallyglass-a1B2c_", "records.bna.backup", "records.bna.a1B2c3",
        "Records.bna.tallyglass-a1B2c3", "records.bna.tallyglass-a1B2c3.bak"})
    WriteFileBytes(dir.path() / name, "kept\r\n");
  // A folder and a link of such a name are no files the program made.
  fs::create_directory(dir.path() / "records.bna.tallyglass-d4E5f6");
  fs::create_symlink(dir.path() / "other.bna", dir.path() / "records.bna.tallyglass-g7H8i9");

  RemoveTemporariesBeside(opened.string());
  EXPECT_EQ(FileNamesIn(dir.path()),
            (std::vector<std::string>{
                "Records.bna.tallyglass-a1B2c3", "other.bna", "other.bna.tallyglass-a1B2c3",
                "records.bna", "records.bna.a1B2c3", "records.bna.backup",
                "records.bna.tallyglass-a1B2c", "records.bna.tallyglass-a1B2c3.bak",
                "records.bna.tallyglass-a1B2c3d", "records.bna.tallyglass-a1B2c_",
                "records.bna.tallyglass-d4E5f6", "records.bna.tallyglass-g7H8i9"}));
  EXPECT_EQ(ReadFileBytes(opened), "pairs\r\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / "other.bna"), "kept\r\n");
}

// A bare file name means the current folder; a missing folder is no error.
TEST(RemoveTemporariesBeside, BareNameAndMissingFolder) {
  TempDir dir;
  WriteFileBytes(dir.path() / "a.bna.tallyglass-q1w2e3", "");
  WriteFileBytes(dir.path() / "b.bna.tallyglass-q1w2e3", "");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  RemoveTemporariesBeside("a.bna");
  fs::current_path(previous);
  EXPECT_EQ(FileNamesIn(dir.path()), std::vector<std::string>{"b.bna.tallyglass-q1w2e3"});
  RemoveTemporariesBeside((dir.path() / "missing" / "a.bna").string());
  RemoveTemporariesBeside("");
}

}  // namespace
}  // namespace marc::reviewapp
