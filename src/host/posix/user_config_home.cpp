#include "host/posix/user_config_home.hpp"

#include <cstdlib>
#include <string_view>

namespace host {
namespace {

// The directory without the slashes that end it ("/" stays "/").
std::string WithoutTrailingSlashes(std::string_view directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  return std::string(directory);
}

}  // namespace

std::string UserConfigHomeFrom(const char* xdg_config_home, const char* home) {
  // A relative value is to be ignored: it would depend on the current directory.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/')
    return WithoutTrailingSlashes(xdg_config_home);
  if (home != nullptr && home[0] == '/') {
    const std::string base = WithoutTrailingSlashes(home);
    return (base == "/" ? "" : base) + "/.config";
  }
  return {};
}

std::string UserConfigHomeOfThisProcess() {
  return UserConfigHomeFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace host
