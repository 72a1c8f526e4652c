#pragma once
// A file written to replace another one, so that whoever reads the old file,
// and any other program replacing it at the same time, only ever sees a
// complete old or a complete new file:
// - the new data go to a file of a unique name in the directory of the file
//   replaced, created exclusively (a name planted there, a symlink included,
//   is never opened), with the old file's permission bits and, where the
//   player may give it, its owner;
// - a symlink is followed: the file it points to is replaced, the link stays;
//   a link is followed only where the kernel's protected-symlinks rule would
//   follow it (not one another user planted in a sticky, world-writable
//   folder), whether or not that rule is switched on;
// - the new file is renamed over the old one only once it is complete and on
//   the disk;
// - where the player may write the file but not its directory, the file is
//   rewritten in place, as DOS did: the new text in one write, ended by the
//   DOS end-of-file mark, then the cut, so that a reader of text sees the old
//   or the new file at every step; the old contents go back on any failure;
// - a new file that a killed run left beside the target is removed by the
//   next replacement.
// Results are errno values, 0 on success.

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace host {

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
  // Abandons a replacement that was neither committed nor abandoned.
  ~FileReplacement();

  // Starts replacing `path`. A read-only file, or one that is not a regular
  // file, is refused with EACCES (or EISDIR for a directory).
  int Begin(const std::string& path);
  int Write(const void* data, std::size_t count);
  // Puts the new file in place of the old one; on failure the old one stays.
  int Commit();
  // Leaves the old file as it was.
  void Abandon();
  // Whether the last Begin was refused because a link on the way is one the
  // kernel would not follow.
  bool link_refused() const { return link_refused_; }

 private:
  int BeginBeside(const std::string& target, const struct stat* old_file);
  int BeginInPlace(const std::string& target);
  void Reset();

  int fd_ = -1;
  std::string target_;     // the file replaced, symlinks resolved
  std::string temporary_;  // the new file until it is renamed; empty in place
  bool in_place_ = false;
  std::string old_contents_;  // in place: what to write back on failure
  std::string new_contents_;  // in place: what Commit writes, in one go
  bool overwritten_ = false;  // in place: the file no longer holds the old text
  bool link_refused_ = false;
};

}  // namespace host
