#pragma once
// How the picture reaches the window. Normally it is scaled here, straight
// into the window's own buffer (MIT-SHM on X), and only the part that changed
// is sent: the picture changes a few times a second, often in one small place,
// and a GPU renderer would cost 60 to 100 MB and a dozen threads for that.
// When the window has more pixels than points (HiDPI), when its buffer is not
// 32-bit, or when SDL_RENDER_DRIVER names a renderer, an SDL renderer scales
// the picture instead (on the GPU when there is one).

#include <cstdint>

#include "host/common/letterbox.hpp"
#include "host/common/screen_render.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host::sdl {

class WindowPainter {
 public:
  WindowPainter();
  ~WindowPainter() { Detach(); }
  WindowPainter(const WindowPainter&) = delete;
  WindowPainter& operator=(const WindowPainter&) = delete;

  // The scale mode from here on (PALOMINKA_SCALE's, or sharp, until set).
  void SetScaleMode(common::ScaleMode mode) { scaling_ = mode; }
  common::ScaleMode scale_mode() const { return scaling_; }
  // Chooses how to draw into `window`; false when it cannot draw there.
  bool Attach(SDL_Window* window);
  // Lets go of the window (before it is destroyed).
  void Detach();
  // Draws `picture` (640 pixels to a row, `height` rows: 480 for graphics,
  // 400 for text) and presents it. `change` is the part of it that differs
  // from the picture drawn last; `whole` asks for everything to be drawn again
  // (the window was exposed or resized). False when nothing reached the window.
  bool Draw(const std::uint32_t* picture, int height, common::Region change, bool whole);
  // What the last Draw sent to the window, in window pixels, and whether it
  // drew everything.
  common::Region sent() const { return sent_; }
  bool sent_whole() const { return sent_whole_; }

 private:
  bool DrawOnSurface(const std::uint32_t* picture, int height, common::Region change, bool whole);
  bool DrawWithRenderer(const std::uint32_t* picture, int height, common::Region change,
                        bool whole);

  common::ScaleMode scaling_;
  SDL_Window* window_ = nullptr;
  bool use_surface_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphics_texture_ = nullptr;
  SDL_Texture* text_texture_ = nullptr;
  int shown_height_ = 0;  // 0: the window shows nothing yet
  common::Region sent_;
  bool sent_whole_ = false;
  common::Region shown_box_;
};

}  // namespace host::sdl
