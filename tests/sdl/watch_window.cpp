// Reads a window's pixels from the X server again and again, about once a
// millisecond, until its first ROWS pixel rows equal those of a PPM picture of
// the window and every row from BLACK_FROM on is black, all in one reading:
// a picture that stands for half a second is seen however slow the machine is
// (a 32-bit image is compared in place, the black part first).
//
//   watch_window WINDOW_ID|NAME EXPECTED.ppm ROWS BLACK_FROM SECONDS
//
// Given a NAME, it looks for the viewable top-level window of that name on
// every reading until there is one, so that it may be started before the
// program: a window found with xdotool first may show the picture no more by
// the time the watch begins, on a busy machine.
//
// Exit code 0 when it was seen, 1 when not (the closest reading's count of
// differing pixels on standard error), 2 for bad arguments.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

unsigned long PixelAt(const XImage* image, int x, int y) {
  // A 32-bit image is read in place: XGetPixel for every pixel of a large
  // window is too slow to look again within a few milliseconds.
  if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
    return row[x] & 0xFFFFFF;
  }
  return XGetPixel(const_cast<XImage*>(image), x, y) & 0xFFFFFF;
}

// Pixels of the first `rows` rows that differ from the picture, or -1 when
// one below `black_from` is not black.
long Differing(const XImage* image, const Picture& expected, int rows, int black_from) {
  for (int y = black_from; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if (PixelAt(image, x, y) != 0) return -1;
  long differing = 0;
  for (int y = 0; y < rows && y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      differing +=
          PixelAt(image, x, y) != expected.rgb[static_cast<std::size_t>(y) * expected.width + x];
  return differing;
}

// Ignores the errors of a window that went away or is not yet readable.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// The viewable top-level window called `name`, or 0.
Window FindWindow(Display* display, const char* name) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable)
      continue;
    char* window_name = nullptr;
    if (XFetchName(display, children[i], &window_name) != 0 && window_name != nullptr) {
      if (std::strcmp(window_name, name) == 0) found = children[i];
      XFree(window_name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s WINDOW_ID|NAME EXPECTED.ppm ROWS BLACK_FROM SECONDS\n",
                 argv[0]);
    return 2;
  }
  Picture expected;
  if (!ReadPpm(argv[2], expected)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
    return 2;
  }
  const bool by_name = argv[1][0] < '0' || argv[1][0] > '9';
  Window window = by_name ? 0 : std::strtoul(argv[1], nullptr, 0);
  const int rows = std::atoi(argv[3]);
  const int black_from = std::atoi(argv[4]);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(argv[5]));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  XSetErrorHandler(&IgnoreError);
  long closest = -1;
  long readings = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (window == 0) window = FindWindow(display, argv[1]);
    XImage* image = window == 0
                        ? nullptr
                        : XGetImage(display, window, 0, 0, static_cast<unsigned>(expected.width),
                                    static_cast<unsigned>(expected.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
      ++readings;
      const long differing = Differing(image, expected, rows, black_from);
      XDestroyImage(image);
      if (differing == 0) {
        XCloseDisplay(display);
        return 0;
      }
      if (differing > 0 && (closest < 0 || differing < closest)) closest = differing;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  XCloseDisplay(display);
  std::fprintf(stderr,
               "%s: not seen; %ld readings; the closest with the rest black had %ld pixels "
               "differing\n",
               argv[0], readings, closest);
  return 1;
}
