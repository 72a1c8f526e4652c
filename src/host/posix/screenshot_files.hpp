#pragma once
// Where the window's screenshots go, and saving one there under a number of
// its own: "Palominka" in the player's pictures folder, as xdg-user-dirs names
// it, files palominka-0001.png, palominka-0002.png, ... never overwritten.

#include <string>
#include <string_view>

namespace host {

// The pictures folder: XDG_PICTURES_DIR from the environment when it is an
// absolute path, else the XDG_PICTURES_DIR line of `user_dirs` (the text of
// user-dirs.dirs, "$HOME/..." or an absolute path), else `home`/Pictures.
std::string PicturesFolder(const char* pictures_env, std::string_view user_dirs,
                           const std::string& home);

// "Palominka" in the pictures folder of this user, from the environment,
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs) and the
// home directory. A user-dirs.dirs that is there but is no regular file of a
// sane size is passed over (the default folder is used) and `*note` says so.
std::string ScreenshotFolder(std::string* note = nullptr);

struct SavedScreenshot {
  bool saved = false;
  std::string path;   // the file written, or the folder when nothing was
  std::string error;  // what went wrong when nothing was saved
};

// Creates `folder` (and its parents) when missing and writes `png` into a new
// file numbered one above the highest palominka-NNNN.png there; an existing
// file is never opened for writing.
SavedScreenshot SaveScreenshot(const std::string& folder, std::string_view png);

}  // namespace host
