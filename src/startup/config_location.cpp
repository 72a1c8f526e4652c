#include "startup/config_location.hpp"

#include <cstdint>

#include "platform/pc.hpp"
#include "startup/config.hpp"

namespace palominka {
namespace {

constexpr const char* kPlayerConfigFolder = "/palominka/";

// The directory search of the DOS file services, so a PALOM.DAT counts too.
bool HoldsConfigFile(const std::string& dir) {
  std::uint64_t size = 0;
  return pc::FindFileSize(dir + kConfigFileName, &size) == pc::dos_error::kNone;
}

}  // namespace

std::string ConfigDir() {
  if (HoldsConfigFile(programDir) || pc::MayCreateFilesIn(programDir)) return programDir;
  const std::string home = pc::UserConfigHome();
  // With no place of the player's own, the DOS rule stands and /d reports
  // what stops it.
  if (home.empty()) return programDir;
  return (home == "/" ? "" : home) + kPlayerConfigFolder;
}

std::string ConfigDirForWriting(const char* file_name) {
  const std::string dir = ConfigDir();
  if (dir == programDir) return dir;
  const int error = pc::MakeDirectories(dir);
  if (error != pc::dos_error::kNone) pc::RunError(error, dir + file_name);
  return dir;
}

}  // namespace palominka
