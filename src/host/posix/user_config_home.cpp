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

// The XDG directory from its variable, or `under_home` in the home directory.
std::string XdgHome(const char* xdg_value, const char* home, const char* under_home) {
  // A relative value is to be ignored: it would depend on the current directory.
  if (xdg_value != nullptr && xdg_value[0] == '/') return WithoutTrailingSlashes(xdg_value);
  if (home != nullptr && home[0] == '/') {
    const std::string base = WithoutTrailingSlashes(home);
    return (base == "/" ? "" : base) + under_home;
  }
  return {};
}

}  // namespace

std::string UserConfigHomeFrom(const char* xdg_config_home, const char* home) {
  return XdgHome(xdg_config_home, home, "/.config");
}

std::string UserStateHomeFrom(const char* xdg_state_home, const char* home) {
  return XdgHome(xdg_state_home, home, "/.local/state");
}

std::string UserStateHomeOfThisProcess() {
  return UserStateHomeFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string UserConfigHomeOfThisProcess() {
  return UserConfigHomeFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace host
