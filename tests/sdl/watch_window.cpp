// Reads a window's pixels from the X server again and again, about once a
// millisecond, until its first ROWS pixel rows equal those of a PPM picture of
// the window and every row from BLACK_FROM on is black, all in one reading:
// a picture that stands for half a second is seen however slow the machine is.
//
//   watch_window WINDOW_ID EXPECTED.ppm ROWS BLACK_FROM SECONDS
//
// Exit code 0 when it was seen, 1 when not (the closest reading's count of
// differing pixels on standard error), 2 for bad arguments.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned long> rgb;  // 0xRRGGBB a pixel
};

bool ReadPpm(const char* path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> picture.width >> picture.height >> max;
  in.get();
  if (!in || magic != "P6" || max != 255 || picture.width < 1 || picture.height < 1) return false;
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (unsigned long& pixel : picture.rgb) {
    unsigned char c[3];
    if (!in.read(reinterpret_cast<char*>(c), 3)) return false;
    pixel = static_cast<unsigned long>(c[0]) << 16 | c[1] << 8 | c[2];
  }
  return true;
}

// Pixels that differ from what is wanted, in one reading of the window.
long Differing(XImage* image, const Picture& expected, int rows, int black_from) {
  long differing = 0;
  for (int y = 0; y < expected.height; ++y) {
    if (y >= rows && y < black_from) continue;
    for (int x = 0; x < expected.width; ++x) {
      const unsigned long got = XGetPixel(image, x, y) & 0xFFFFFF;
      const unsigned long want =
          y < rows ? expected.rgb[static_cast<std::size_t>(y) * expected.width + x] : 0;
      differing += got != want;
    }
  }
  return differing;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s WINDOW_ID EXPECTED.ppm ROWS BLACK_FROM SECONDS\n", argv[0]);
    return 2;
  }
  Picture expected;
  if (!ReadPpm(argv[2], expected)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int rows = std::atoi(argv[3]);
  const int black_from = std::atoi(argv[4]);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(argv[5]));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  long closest = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(expected.width),
                              static_cast<unsigned>(expected.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
      const long differing = Differing(image, expected, rows, black_from);
      XDestroyImage(image);
      if (differing == 0) {
        XCloseDisplay(display);
        return 0;
      }
      if (closest < 0 || differing < closest) closest = differing;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  XCloseDisplay(display);
  std::fprintf(stderr, "%s: not seen; the closest reading had %ld pixels differing\n", argv[0],
               closest);
  return 1;
}
