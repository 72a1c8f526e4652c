/*
 * Puts a picture into an SDL window by one of two paths, chosen once in Attach: scaling into the
 * window's surface, or uploading to a streaming texture that a renderer scales. Draw picks the
 * path and records the height shown after a success; a change of height makes either path redraw
 * everything. Attach must come before Draw, and Detach before the window is destroyed.
 */
#include "host/sdl/window_painter.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

#include "host/common/sharp_scale.hpp"

namespace host::sdl {
namespace {

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The surface path writes 32-bit pixels with no conversion, so it accepts just the two formats
// that keep red, green and blue where the picture has them. A window of 800x600 points with
// 1600x1200 pixels goes to the renderer.
bool UseWindowSurface(SDL_Window* window) {
  int width = 0, height = 0, pixel_width = 0, pixel_height = 0;
  SDL_GetWindowSize(window, &width, &height);
  SDL_GetWindowSizeInPixels(window, &pixel_width, &pixel_height);
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  return pixel_width <= width && pixel_height <= height && !EnvSet("SDL_RENDER_DRIVER") &&
         (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

WindowPainter::WindowPainter()
    : scaling_(common::ScaleModeOfEnvironmentValue(std::getenv("PALOMINKA_SCALE"))
                   .value_or(common::kDefaultScaleMode)) {}

bool WindowPainter::Attach(SDL_Window* window) {
  window_ = window;
  // Zero matches no picture height, so the first Draw after attaching is a whole one even if the
  // caller passes a small change.
  shown_height_ = 0;
  use_surface_ = UseWindowSurface(window);
  if (use_surface_) return true;
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ != nullptr) {
    graphics_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
    text_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          common::kTextModeWidth, common::kTextModeHeight);
  }
  // Also catches a failed renderer, since both textures are still null then. Detach copes with
  // whatever part was created.
  if (graphics_texture_ == nullptr || text_texture_ == nullptr) {
    Detach();
    return false;
  }
  SDL_SetTextureScaleMode(graphics_texture_, SDL_ScaleModeNearest);
  SDL_SetTextureScaleMode(text_texture_, SDL_ScaleModeNearest);
  return true;
}

// Textures go before the renderer that owns them. Nulling the pointers makes a second call, such
// as the destructor's, harmless.
void WindowPainter::Detach() {
  if (graphics_texture_ != nullptr) SDL_DestroyTexture(graphics_texture_);
  if (text_texture_ != nullptr) SDL_DestroyTexture(text_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  graphics_texture_ = text_texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

bool WindowPainter::Draw(const std::uint32_t* picture, int height, common::Region change,
                         bool whole) {
  if (window_ == nullptr) return false;
  if (!(use_surface_ ? DrawOnSurface(picture, height, change, whole)
                     : DrawWithRenderer(picture, height, change, whole)))
    return false;
  shown_height_ = height;
  return true;
}

// Scales what changed straight into the window's buffer and sends only that.
bool WindowPainter::DrawOnSurface(const std::uint32_t* picture, int height, common::Region change,
                                  bool whole) {
  // Fetched anew for each draw, because SDL invalidates the surface when the window is resized.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  const common::Rect fit = common::PictureBox(surface->w, surface->h, scaling_);
  const common::Region box{fit.x, fit.y, fit.w, fit.h};
  // A picture box that moved or changed size leaves old pixels outside the changed part, so that
  // too forces a full redraw.
  whole = whole || height != shown_height_ || box != shown_box_;
  if (whole) change = common::Region{0, 0, kFrameWidth, height};
  // Reset before the early return below, so that an empty change reports nothing sent.
  sent_ = {};
  sent_whole_ = false;
  if (change.empty()) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // Blackens the borders around the picture box, which the scaling does not cover. A partial draw
  // leaves them alone.
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
  // The pitch is in bytes and the scaler counts pixels, hence the division by 4. The region
  // returned is in window pixels and is what gets sent.
  const common::Region drawn = common::ScaleInMode(scaling_, picture, kFrameWidth, height, change,
                                                   pixels, surface->pitch / 4, box);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shown_box_ = box;
  sent_whole_ = whole;
  sent_ = whole ? common::Region{0, 0, surface->w, surface->h} : drawn;
  if (whole) return SDL_UpdateWindowSurface(window_) == 0;
  const SDL_Rect rect{drawn.x, drawn.y, drawn.w, drawn.h};
  return drawn.empty() || SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
}

// Uploads what changed and lets the renderer scale the picture.
bool WindowPainter::DrawWithRenderer(const std::uint32_t* picture, int height,
                                     common::Region change, bool whole) {
  // Each height has its own texture, which keeps its pixels between draws. After a switch the
  // other one holds an old picture, so the next line uploads all of it.
  SDL_Texture* texture = height == kFrameHeight ? graphics_texture_ : text_texture_;
  if (whole || height != shown_height_) change = common::Region{0, 0, kFrameWidth, height};
  change = base::Clip(change, kFrameWidth, height);
  const SDL_Rect rect{change.x, change.y, change.w, change.h};
  // The source pointer moves to the first changed pixel: with x 8 and y 2 in rows of 640 that is 2
  // * 640 + 8 = 1288 pixels in. An empty change skips the upload but still presents.
  if (!change.empty() &&
      SDL_UpdateTexture(texture, &rect,
                        picture + static_cast<std::ptrdiff_t>(change.y) * kFrameWidth + change.x,
                        kFrameWidth * 4) != 0)
    return false;
  int width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &output_height);
  const common::Rect box = common::PictureBox(width, output_height, scaling_);
  const SDL_Rect target{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The back buffer's contents are undefined after a present, so the whole window is cleared and
  // drawn each time.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture, nullptr, &target);
  SDL_RenderPresent(renderer_);
  sent_whole_ = true;  // a renderer presents the whole window
  sent_ = {0, 0, width, output_height};
  return true;
}

}  // namespace host::sdl
