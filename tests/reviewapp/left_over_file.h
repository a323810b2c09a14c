#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "reviewapp/output_file.h"

namespace marc::reviewapp::testing {

// A temporary file beside `opened` as a finish of the file now there (the
// file it leads to, for a link) makes it for the remaining pairs, written
// and then left, as by a finish killed before its end; its name.
inline std::string LeftOverFileBeside(const std::filesystem::path& opened,
                                      std::string_view content) {
  OutputFile left_over;
  std::string error;
  EXPECT_TRUE(left_over.CreateTemporaryBeside(
      opened.string(), IdentifyFile(FollowLinks(opened.string())).value_or(FileIdentity{}), 0644, error))
      << error;
  EXPECT_TRUE(left_over.Line(content, error)) << error;
  EXPECT_TRUE(left_over.Close(error, false)) << error;
  return std::filesystem::path(left_over.Path()).filename().string();
}

}  // namespace marc::reviewapp::testing
