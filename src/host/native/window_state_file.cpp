/*
 * Keeps the window's state between runs in one small file. Loading goes through a reader with a
 * size limit and then a parser, and each way of failing ends in the default state, so a caller has
 * no error to handle. Saving formats the state first, makes the folders, then replaces the file in
 * steps. An empty path, which the path function gives when there is no state folder, turns both
 * into quiet no-ops.
 */
#include "host/native/window_state_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/cp437.hpp"
#include "host/posix/checked_reader.hpp"
#include "host/posix/file_replacement.hpp"
#include "host/posix/user_config_home.hpp"

namespace host {
namespace {

// mkdir -p for the player alone; true when `folder` is a directory afterwards.
bool MakeFolders(const std::string& folder) {
  // The search starts at 1 so that the leading slash of an absolute path does not give an empty
  // first part. "/a/b" makes "/a", then "/a/b": on the last round slash is npos and substr returns
  // the whole folder.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // mkdir also reports EEXIST for a plain file of that name, so only this check tells whether a
  // folder is there.
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string WindowStatePathOfThisProcess() {
  const std::string home = UserStateHomeOfThisProcess();
  return home.empty() ? std::string{} : home + "/palominka/window";
}

common::WindowState LoadWindowState(const std::string& path, std::FILE* errors) {
  if (path.empty()) return {};
  const CheckedFile file = ReadCheckedFile(path, common::kMostWindowStateBytes);
  if (file.missing()) return {};
  // The path comes from the environment: shown, never obeyed.
  const std::string shown = base::PrintableUtf8(path);
  if (!file.ok()) {
    std::fprintf(errors, "palominka: the remembered window in %s is ignored: %s\n", shown.c_str(),
                 file.Reason().c_str());
    return {};
  }
  std::string why;
  const std::optional<common::WindowState> state = common::ParseWindowState(file.bytes, &why);
  if (!state) {
    std::fprintf(errors, "palominka: the remembered window in %s is ignored: %s\n", shown.c_str(),
                 why.c_str());
    return {};
  }
  return *state;
}

bool SaveWindowState(const std::string& path, const common::WindowState& state, std::FILE* errors) {
  if (path.empty()) return false;
  const std::string text = common::FormatWindowState(state);
  // Each step runs only while error is 0, so the first failure skips the rest, Commit included,
  // and its code is the one reported.
  int error = MakeFolders(path.substr(0, path.rfind('/'))) ? 0 : errno;
  FileReplacement replacement;
  if (error == 0) error = replacement.Begin(path);
  if (error == 0) error = replacement.Write(text.data(), text.size());
  if (error == 0) error = replacement.Commit();
  if (error == 0) return true;
  std::fprintf(errors, "palominka: the window's state was not saved in %s: %s\n",
               base::PrintableUtf8(path).c_str(), std::strerror(error));
  return false;
}

}  // namespace host
