#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reviewapp/finish_review.h"

// Writing the review program's output files: lines ended by CR LF, written in
// large blocks and flushed to disk on closing.
namespace marc::reviewapp {

// "<what> <path> (<reason of the last system call>)".
std::string FileFailure(std::string_view what, std::string_view path);
// "<what> <path> (<reason>)".
std::string FileFailure(std::string_view what, std::string_view path, std::string_view reason);

// Whether `name` has the form of a name the program gives a temporary file
// beside one named `file_name`: `file_name`, ".tallyglass-" (see
// TemporaryNameBeside) or ".tallyglass-tested-" (see TestedNameBeside), then
// six ASCII letters or digits, letter case counting.
bool IsTemporaryNameOf(std::string_view name, std::string_view file_name);

// The name of a temporary file beside `path` whose inode is `inode`, made
// from the file that `path` named as `read` describes: `path`,
// ".tallyglass-" and six letters or digits made from the two. The remaining
// pairs are written under it (see OutputFile::CreateTemporaryBeside), and a
// file whose every pair was rated is moved aside under it before it is
// tested. RemoveTemporariesBeside removes such a file only while `path`
// still leads to the file `read` describes, which then holds every pair the
// temporary file may hold.
std::string TemporaryNameBeside(std::string_view path, std::uint64_t inode,
                                const FileIdentity& read);

// The name a file taken out of the place of `path` is given once it was
// tested and found to be the file that was read, just before it is
// deleted: `path`, ".tallyglass-tested-" and six letters or digits made from
// its inode and the identity of its folder. "" when the folder cannot be
// looked at.
std::string TestedNameBeside(std::string_view path, std::uint64_t inode);

// Removes the files beside `path` that a finish killed before its end has
// left and that hold no record pair found nowhere else, and returns the
// paths of the other files of such names that it leaves there (sorted), of
// which the reviewer must be told. In the folder of `path` it looks at the
// regular files whose names have the form IsTemporaryNameOf tests (beside
// any name), and removes
// - one under the name TemporaryNameBeside gives it, beside a name that
//   still leads to the file it was made from, unchanged: that file holds
//   every pair it may hold;
// - one under the name TestedNameBeside gives it in that folder: a file
//   found to be the one that was read, whose pairs are rated or in the
//   file that took its place.
// Neither a copy, nor such a file moved in from another folder, matches its
// name. A file that a program still holds (see TemporaryHold) is neither
// removed nor returned, nor is the file `path` leads to (opening a leftover
// reads it), nor anything that is not a regular file; a file that cannot be
// removed is returned. When `path` is a symbolic link, the same goes for
// the folder of the file it leads to (see FollowLinks), where a finish
// writes.
std::vector<std::string> RemoveTemporariesBeside(std::string_view path);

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
  // folder), with the permissions `mode`: the name TemporaryNameBeside gives
  // it as made from the file `read` describes ("records.bna.tallyglass-a1B2c3"),
  // held (see Hold) from the start.
  bool CreateTemporaryBeside(std::string_view path, const FileIdentity& read, mode_t mode,
                             std::string& error);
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
