#pragma once
// Writes a frame of the graphics screen as an indexed-colour PNG file.

#include <array>
#include <string>

#include "host/host.hpp"
#include "screen/picture.hpp"

namespace picture {

// False when the file cannot be written.
bool WritePng(const std::string& path, const Frame& frame,
              const std::array<host::Rgb, 16>& palette);

}  // namespace picture
