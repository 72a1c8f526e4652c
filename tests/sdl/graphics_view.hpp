#pragma once
// What the program's machine hands the window for a graphics frame, for the
// probes that drive a window with an adapter of their own.

#include "host/host.hpp"
#include "platform/graphics_adapter.hpp"

inline host::ScreenView ViewOf(const pc::GraphicsAdapter& adapter) {
  host::ScreenView view;
  view.mode = host::ScreenView::Mode::kGraphics;
  view.pixels = adapter.pixels();
  view.palette = adapter.Palette();
  view.changed = adapter.changed();
  return view;
}
