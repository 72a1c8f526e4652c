#include "startup/config_location.hpp"

#include <cstdint>
#include <string_view>

#include "platform/pc.hpp"
#include "startup/config.hpp"

// The build says where it installs; these stand for a build that did not.
#ifndef PALOMINKA_INSTALLED_GAMES_DIR
#define PALOMINKA_INSTALLED_GAMES_DIR "/usr/local/games/"
#endif
#ifndef PALOMINKA_SYSTEM_CONFIG_DIR
#define PALOMINKA_SYSTEM_CONFIG_DIR "/usr/local/etc/palominka/"
#endif

namespace palominka {
namespace {

constexpr std::string_view kInstalledGamesDir = PALOMINKA_INSTALLED_GAMES_DIR;
constexpr std::string_view kSystemConfigDir = PALOMINKA_SYSTEM_CONFIG_DIR;
constexpr const char* kPlayerConfigFolder = "/palominka/";

// The directory search of the DOS file services, so a PALOM.DAT counts too.
bool HoldsConfigFile(const std::string& dir) {
  std::uint64_t size = 0;
  return pc::FindFileSize(dir + kConfigFileName, &size) == pc::dos_error::kNone;
}

// <user config home>/palominka/, or empty when the player has no home.
std::string PlayerConfigDir() {
  const std::string home = pc::UserConfigHome();
  if (home.empty()) return {};
  return (home == "/" ? "" : home) + kPlayerConfigFolder;
}

// What stands before the games directory in programDir: empty for a real
// install, the staging folder for one under DESTDIR.
std::string InstallRoot() {
  return programDir.substr(0, programDir.size() - kInstalledGamesDir.size());
}

}  // namespace

bool IsInstalledCopy() {
  return programDir.size() >= kInstalledGamesDir.size() &&
         std::string_view(programDir).substr(programDir.size() - kInstalledGamesDir.size()) ==
             kInstalledGamesDir;
}

std::string SystemConfigDir() {
  return InstallRoot() + std::string(kSystemConfigDir);
}

bool SystemWideRequested() {
  for (int i = 1; i <= pc::ArgumentCount(); ++i)
    if (pc::Argument(i) == "--system") return true;
  return false;
}

std::string ConfigDir() {
  if (IsInstalledCopy()) {
    if (const std::string own = PlayerConfigDir(); !own.empty() && HoldsConfigFile(own)) return own;
    if (HoldsConfigFile(programDir)) return programDir;
    return SystemConfigDir();
  }
  if (HoldsConfigFile(programDir) || pc::MayCreateFilesIn(programDir)) return programDir;
  const std::string own = PlayerConfigDir();
  // With no place of the player's own, the DOS rule stands and /d reports
  // what stops it.
  return own.empty() ? programDir : own;
}

std::string ConfigDirForWriting(const char* file_name, bool system_wide) {
  std::string dir;
  if (!IsInstalledCopy()) {
    dir = ConfigDir();
    if (dir == programDir) return dir;
  } else if (system_wide) {
    return SystemConfigDir();
  } else {
    dir = PlayerConfigDir();
    // Nowhere of the player's own: the program's directory is not written.
    if (dir.empty()) pc::RunError(pc::dos_error::kAccessDenied, programDir + file_name);
  }
  const int error = pc::MakeDirectories(dir);
  if (error != pc::dos_error::kNone) pc::RunError(error, dir + file_name);
  return dir;
}

}  // namespace palominka
