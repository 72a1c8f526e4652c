#pragma once
// The picture scaled by any factor and still sharp: each source pixel becomes a
// block of whole or whole-plus-one device pixels, and only the one device
// pixel that straddles the edge of two blocks mixes their colours (by how much
// of it each covers). The same pixels as blowing the picture up by the largest
// whole factor and filtering that linearly to the box, without the blur of
// the linear filter where the factor is below 2. No SDL here.

#include <cstdint>

#include "host/common/letterbox.hpp"
#include "host/common/screen_render.hpp"

namespace host::common {

// Draws a `src_w` x `src_h` picture onto the rectangle `box` of `dst` (whose
// rows are `dst_pitch` pixels apart). Only the destination pixels that
// depend on `source_region` are written; their rectangle is returned.
Region ScaleSharp(const std::uint32_t* src, int src_w, int src_h, Region source_region,
                  std::uint32_t* dst, int dst_pitch, Region box);

// The picture as `mode` draws it: nearest neighbour in integer mode (text
// mode's 400 lines then take whole rows each), ScaleSharp in the others.
Region ScaleInMode(ScaleMode mode, const std::uint32_t* src, int src_w, int src_h,
                   Region source_region, std::uint32_t* dst, int dst_pitch, Region box);

}  // namespace host::common
