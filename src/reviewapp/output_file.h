#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Writing the review program's output files: lines ended by CR LF, written in
// large blocks and flushed to disk on closing.
namespace marc::reviewapp {

// "<what> <path> (<reason of the last system call>)".
std::string FileFailure(std::string_view what, std::string_view path);
// "<what> <path> (<reason>)".
std::string FileFailure(std::string_view what, std::string_view path, std::string_view reason);

// Whether `name` has the form of a name OutputFile::CreateTemporaryBeside
// gives to a file beside one named `file_name`: `file_name`, ".tallyglass-",
// then six ASCII letters or digits, letter case counting.
bool IsTemporaryNameOf(std::string_view name, std::string_view file_name);

// The name a temporary file beside `path` has when its inode is `inode`: the
// one OutputFile::CreateTemporaryBeside gives its file, which
// RemoveTemporariesBeside takes for a leftover once no program holds it.
std::string TemporaryNameBeside(std::string_view path, std::uint64_t inode);

// Removes the temporary files beside `path` that a program killed while it
// wrote them, or put them in its place, has left: the regular files in its
// folder that the program made (their names have the form IsTemporaryNameOf
// tests, with the six letters and digits the program gives that very file,
// or the file `path` names) and that no program still holds (see
// TemporaryHold). In that folder it also removes such files, made by the
// program and held by none, beside a name under which nothing is left: a
// program killed while it deleted a file whose every pair was rated leaves
// that file moved aside so. Nothing else is touched: not a file of that form
// that the program did not make ("records.bna.tallyglass-backup"), nor a
// copy of a leftover, nor a leftover beside another file that is there; a
// file that cannot be removed stays. When `path` is a symbolic link, the
// same goes for the temporary files beside the file it leads to (see
// FollowLinks), which is the one a finish replaces.
void RemoveTemporariesBeside(std::string_view path);

// The claim of a running program on a temporary file it made beside another:
// from the file's creation until the last copy of this object goes, no
// RemoveTemporariesBeside, in this program or another, takes the file for a
// leftover. (It is a lock on the open file, which the system lets go when
// the program ends, however it ends.)
class TemporaryHold {
 public:
  // Takes over `descriptor`, an open descriptor of the file, locked.
  explicit TemporaryHold(int descriptor) : descriptor_(descriptor) {}
  ~TemporaryHold();
  TemporaryHold(const TemporaryHold&) = delete;
  TemporaryHold& operator=(const TemporaryHold&) = delete;

  // Whether `path` still names the held file: false once another program
  // removed it or put another file, or a symbolic link, under its name.
  bool Names(std::string_view path) const;

 private:
  int descriptor_;
};

// Removes the output file `path`. A file held by `hold` (see OutputFile::Hold)
// goes only while `path` still names it: a file another program has put under
// that name in the meantime is that program's and stays. Null `hold` for
// other files.
void RemoveOutputFile(std::string_view path, const TemporaryHold* hold);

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
  // ".tallyglass-" and six letters or digits ("records.bna.tallyglass-a1B2c3"),
  // held (see Hold) from the start.
  bool CreateTemporaryBeside(std::string_view path, mode_t mode, std::string& error);
  // The hold on a file made by CreateTemporaryBeside, which outlasts Close
  // for as long as a copy of it is kept; null for other files.
  const std::shared_ptr<const TemporaryHold>& Hold() const { return hold_; }

  // Removes the file after a failure (see RemoveOutputFile); nothing when
  // none was created.
  void Remove() const;

  // Adds `text` and CR LF.
  bool Line(std::string_view text, std::string& error);
  // Writes what is left, flushes the file to disk (unless `sync` is false,
  // for files that can be made again) and closes it.
  bool Close(std::string& error, bool sync = true);

 private:
  bool flush(std::string& error);

  int descriptor_ = -1;  // owned by hold_ when there is one
  bool closed_ = false;
  std::string path_;
  std::string buffer_;
  std::shared_ptr<const TemporaryHold> hold_;
};

}  // namespace marc::reviewapp
