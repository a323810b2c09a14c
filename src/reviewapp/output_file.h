#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// Writing the review program's output files: lines ended by CR LF, written in
// large blocks and flushed to disk on closing.
namespace marc::reviewapp {

// "<what> <path> (<reason of the last system call>)".
std::string FileFailure(std::string_view what, std::string_view path);

// Whether `name` is a name OutputFile::CreateTemporaryBeside gives to a file
// beside one named `file_name`: `file_name`, ".tallyglass-", then six ASCII
// letters or digits, letter case counting.
bool IsTemporaryNameOf(std::string_view name, std::string_view file_name);

// Removes the temporary files beside `path` that a program killed while it
// wrote them has left: the regular files in its folder whose names
// IsTemporaryNameOf says are its own. Nothing else is touched; a file that
// cannot be removed stays.
void RemoveTemporariesBeside(std::string_view path);

// One output file. Every call reports a failure through `error`.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // True once the file was created, closed or not.
  bool IsOpen() const { return descriptor_ >= 0 || closed_; }
  const std::string& Path() const { return path_; }

  // Creates a new file under `name`, or under the first free name after it
  // (see FreeFileName); an existing file is never touched.
  bool CreateNew(std::string_view name, std::string& error);
  // Creates a file of a name no other file has, beside `path` (in its
  // folder), with the permissions `mode`: the name of `path`, then
  // ".tallyglass-" and six letters or digits ("records.bna.tallyglass-a1B2c3").
  bool CreateTemporaryBeside(std::string_view path, mode_t mode, std::string& error);

  // Adds `text` and CR LF.
  bool Line(std::string_view text, std::string& error);
  // Writes what is left, flushes the file to disk (unless `sync` is false,
  // for files that can be made again) and closes it.
  bool Close(std::string& error, bool sync = true);

 private:
  bool flush(std::string& error);

  int descriptor_ = -1;
  bool closed_ = false;
  std::string path_;
  std::string buffer_;
};

}  // namespace marc::reviewapp
