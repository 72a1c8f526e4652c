/*
 * Chooses the folder for screenshots and saves pictures there under fresh numbers.
 * ScreenshotFolder gathers the environment, the home directory and the text of user-dirs.dirs, and
 * leaves the choice among them to PicturesFolder, which works from its arguments alone.
 * SaveScreenshot makes the folder, scans it for the highest number used and creates the next file
 * exclusively, moving on when the name is already taken.
 */
#include "host/posix/screenshot_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/posix/checked_reader.hpp"

namespace host {
namespace {

constexpr std::string_view kFilePrefix = "palominka-";
constexpr std::string_view kFileSuffix = ".png";
constexpr long kHighestNumber = 99'999'999;
// Names taken by others between the scan and the create are skipped; this
// many in a row means something else is going on.
constexpr int kCreateAttempts = 1000;

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// The value of a user-dirs.dirs line `XDG_PICTURES_DIR="..."`, empty when
// the line is not one.
std::string PicturesLineValue(std::string_view line, const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
  // The key includes the equals sign and the opening quote, so a line with spaces around the
  // equals sign does not match.
  if (line.substr(0, kKey.size()) != kKey) return {};
  line.remove_prefix(kKey.size());
  std::string value;
  bool closed = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      closed = true;
      break;
    }
    // A backslash is dropped and the character after it kept as it is, so an escaped quote does
    // not end the value.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (!closed) return {};
  constexpr std::string_view kHome = "$HOME";
  // With home "/home/u", "$HOME/Pics" becomes "/home/u/Pics". "$HOMER/Pics" is not taken for the
  // home directory, and falls out below because it does not start with a slash.
  if (value.compare(0, kHome.size(), kHome) == 0 &&
      (value.size() == kHome.size() || value[kHome.size()] == '/'))
    return home + value.substr(kHome.size());
  return !value.empty() && value[0] == '/' ? value : std::string();
}

// The result is absolute in each case: HOME, else the user's passwd entry, else the root.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && IsAbsolute(entry->pw_dir))
    return entry->pw_dir;
  return "/";
}

// user-dirs.dirs is a few lines; anything near this is not one.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// The text of user-dirs.dirs, or none; a file that is there but cannot be
// read (a FIFO, a link to a device, a huge file) is passed over with a note.
std::string ReadUserDirs(const std::string& path, std::string* note) {
  CheckedFile file = ReadCheckedFile(path, kMaxUserDirsBytes);
  if (!file.ok() && !file.missing() && note != nullptr)
    *note = "ignored " + path + ": " + file.Reason();
  return std::move(file.bytes);
}

// mkdir -p; true when `folder` is a directory afterwards.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // EEXIST lets existing levels pass, but a plain file passes too; the stat after the loop
    // catches that at the last level.
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The number of a name palominka-NNNN.png (any count of digits), or -1.
long NumberOf(std::string_view name) {
  // The name must be longer than both parts together, which asks for at least one digit and keeps
  // the length of `digits` from going below zero.
  if (name.size() <= kFilePrefix.size() + kFileSuffix.size() ||
      name.substr(0, kFilePrefix.size()) != kFilePrefix ||
      name.substr(name.size() - kFileSuffix.size()) != kFileSuffix)
    return -1;
  const std::string_view digits =
      name.substr(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size());
  long number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
    // Stopping here keeps long digit strings from overflowing `number`. Such a name counts as the
    // highest number, which leaves SaveScreenshot none to try.
    if (number > kHighestNumber) return kHighestNumber;
  }
  return number;
}

// Foreign names give -1 and leave the maximum alone. A folder that is empty or cannot be opened
// gives 0, so numbering starts at 1.
long HighestNumberIn(const std::string& folder) {
  long highest = 0;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return highest;
  while (const dirent* entry = readdir(dir)) highest = std::max(highest, NumberOf(entry->d_name));
  closedir(dir);
  return highest;
}

// Four digits are the least, not the limit: 7 gives palominka-0007.png, 12345 gives
// palominka-12345.png.
std::string FileName(long number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04ld", number);
  return std::string(kFilePrefix) + digits + std::string(kFileSuffix);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string PicturesFolder(const char* pictures_env, std::string_view user_dirs,
                           const std::string& home) {
  if (IsAbsolute(pictures_env)) return pictures_env;
  std::string found;
  while (!user_dirs.empty()) {
    const std::size_t end = user_dirs.find('\n');
    const std::string value = PicturesLineValue(user_dirs.substr(0, end), home);
    if (!value.empty()) found = value;  // the last one counts, as in a shell
    // The last line may lack its newline; then everything left is removed and the loop ends.
    user_dirs.remove_prefix(end == std::string_view::npos ? user_dirs.size() : end + 1);
  }
  if (!found.empty()) return found;
  // A home of "/" is dropped so that the path does not begin with two slashes.
  return (home == "/" ? "" : home) + "/Pictures";
}

std::string ScreenshotFolder(std::string* note) {
  const std::string home = HomeFolder();
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  const std::string config = IsAbsolute(config_home) ? config_home : home + "/.config";
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  // The variable wins; user-dirs.dirs is then not even read.
  const std::string user_dirs =
      IsAbsolute(pictures) ? std::string() : ReadUserDirs(config + "/user-dirs.dirs", note);
  std::string folder = PicturesFolder(pictures, user_dirs, home);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return (folder == "/" ? "" : folder) + "/Palominka";
}

SavedScreenshot SaveScreenshot(const std::string& folder, std::string_view png) {
  SavedScreenshot result;
  result.path = folder;
  if (!MakeFolders(folder)) {
    result.error = std::string("cannot make the folder: ") + std::strerror(errno);
    return result;
  }
  // Gaps are not filled: with 0001 and 0007 there, the next file is 0008.
  long number = HighestNumberIn(folder) + 1;
  for (int attempt = 0; attempt < kCreateAttempts && number <= kHighestNumber;
       ++attempt, ++number) {
    const std::string path = folder + "/" + FileName(number);
    // O_EXCL makes the look and the create one step: a name that another process took since the
    // scan gives EEXIST, and its file is left untouched.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      result.error = std::strerror(errno);
      return result;
    }
    const bool written = WriteAll(fd, png);
    // Saved at once, because close may change errno before the message is made.
    const int write_error = errno;
    if (close(fd) != 0 || !written) {
      result.error = std::strerror(written ? errno : write_error);
      // A partly written picture is removed, so the folder holds no broken file from a failed
      // save.
      unlink(path.c_str());
      return result;
    }
    result.saved = true;
    result.path = path;
    return result;
  }
  // Reached when the numbers run out or when all the attempts met names already taken.
  result.error = "no free file number";
  return result;
}

}  // namespace host
