// What the page must show, from the machine model: runs the program on the
// simulated host and prints, as JSON, every distinct text screen and every
// distinct graphics frame it shows up to a given program time, the text screen
// it leaves behind, and the 8 x 16 font, so that the browser tests can read
// the canvas back against them.
//
//   web_expect PROGRAM_FILE UNTIL_MS [--key MS CODE]... [--minute M] [--frame MS] -- ARGS...
//
// --key types character CODE (32 for space, 27 for ESC) at program time MS;
// --minute starts the clock at 12:MINUTE instead of 12:00 (another seed for
// the faces);
// --frame prints the whole frame shown at MS (RGB, hex) besides the hashes of
// each frame (its reel windows and the rest apart).
// The program gets ESC at UNTIL_MS if it is still running.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fonts/pc_fonts.hpp"
#include "platform/machine.hpp"
#include "support/run_game.hpp"

namespace {

constexpr std::size_t kFramePixels = 640 * 480;

// The reel windows, both corners included: the faces in them depend on the
// time of day (the random generator is seeded from it at the first face), the
// rest of the screen does not.
struct Box {
  int x1, y1, x2, y2;
  bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
constexpr Box kReelWindows[3] = {{25, 170, 145, 300}, {165, 170, 285, 300}, {305, 170, 425, 300}};

// FNV-1a over red, green and blue of the pixels, row by row, that lie in `box`
// (or, with `outside`, that lie in no reel window): the page hashes its canvas
// the same way.
std::uint32_t HashPixels(const std::uint8_t* indexes, const std::array<base::Rgb, 16>& palette,
                         const Box* box) {
  std::uint32_t hash = 2166136261u;
  auto add = [&](std::uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool in_reel =
          kReelWindows[0].Holds(x, y) || kReelWindows[1].Holds(x, y) || kReelWindows[2].Holds(x, y);
      if (box != nullptr ? !box->Holds(x, y) : in_reel) continue;
      const base::Rgb c = palette[indexes[y * 640 + x] & 15];
      add(c.r);
      add(c.g);
      add(c.b);
    }
  }
  return hash;
}

struct FrameHashes {
  std::int64_t at_ms;
  std::uint32_t rest;
  std::uint32_t reels[3];
};

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

std::string CellsHex(const base::TextCell* cells) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < base::kTextColumns * base::kTextRows; ++i) {
    bytes.push_back(cells[i].character);
    bytes.push_back(cells[i].attribute);
  }
  return Hex(bytes.data(), bytes.size());
}

struct TextScreen {
  std::int64_t at_ms;
  std::string cells;
  int cursor_column, cursor_row;  // 0-based
  bool cursor_visible;
  bool operator==(const TextScreen& o) const {
    return cells == o.cells && cursor_column == o.cursor_column && cursor_row == o.cursor_row &&
           cursor_visible == o.cursor_visible;
  }
};

std::string Json(const TextScreen& s) {
  return "{\"atMs\":" + std::to_string(s.at_ms) + ",\"cells\":\"" + s.cells + "\",\"cursor\":[" +
         std::to_string(s.cursor_column) + "," + std::to_string(s.cursor_row) + "," +
         (s.cursor_visible ? "true" : "false") + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(
        stderr,
        "usage: %s PROGRAM_FILE UNTIL_MS [--key MS CODE]... [--minute M] [--frame MS] -- ARGS...\n",
        argv[0]);
    return 2;
  }
  sim::SimOptions options;
  options.program_path = argv[1];
  const std::int64_t until_ms = std::atoll(argv[2]);
  std::int64_t frame_at_ms = -1;
  int i = 3;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--key") == 0 && i + 2 < argc) {
      options.script.Key(std::atoll(argv[i + 1]), static_cast<char>(std::atoi(argv[i + 2])));
      i += 2;
    } else if (std::strcmp(argv[i], "--minute") == 0 && i + 1 < argc) {
      options.start_time.minute = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) {
      frame_at_ms = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
      return 2;
    }
  }
  if (i < argc) options.arguments.assign(argv + i + 1, argv + argc);

  std::vector<TextScreen> texts;
  std::vector<FrameHashes> frames;
  std::vector<std::uint8_t> last_frame;
  std::string frame_hex;
  // From 1 ms: the machine is made after the host, at 0.
  for (std::int64_t ms = 1; ms <= until_ms; ++ms) {
    options.script.At(ms, [&, ms] {
      const pc::Machine& m = pc::CurrentMachine();
      TextScreen text{ms, CellsHex(m.console.cells()), m.console.cursor_column() - 1,
                      m.console.cursor_row() - 1, m.console.cursor_visible()};
      if (!m.showing_graphics && (texts.empty() || !(texts.back() == text)))
        texts.push_back(std::move(text));
      if (m.showing_graphics) {
        const std::uint8_t* pixels = m.graphics.pixels();
        if (last_frame.empty() || std::memcmp(last_frame.data(), pixels, kFramePixels) != 0) {
          last_frame.assign(pixels, pixels + kFramePixels);
          const auto palette = m.graphics.Palette();
          frames.push_back({ms,
                            HashPixels(pixels, palette, nullptr),
                            {HashPixels(pixels, palette, &kReelWindows[0]),
                             HashPixels(pixels, palette, &kReelWindows[1]),
                             HashPixels(pixels, palette, &kReelWindows[2])}});
        }
        if (ms == frame_at_ms) {
          std::vector<std::uint8_t> rgb;
          const auto palette = m.graphics.Palette();
          for (std::size_t k = 0; k < kFramePixels; ++k) {
            const base::Rgb c = palette[pixels[k] & 15];
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
          }
          frame_hex = Hex(rgb.data(), rgb.size());
        }
      }
    });
  }
  options.script.Key(until_ms, 27);
  const sim::SimResult result = testing_support::RunGame(std::move(options));

  std::printf("{\"exitCode\":%d,\"endMs\":%lld,\n\"font16\":\"%s\",\n", result.exit_code,
              static_cast<long long>(result.end_ms),
              Hex(&fonts::kFont8x16[0][0], sizeof fonts::kFont8x16).c_str());
  std::printf("\"texts\":[");
  for (std::size_t k = 0; k < texts.size(); ++k)
    std::printf("%s%s\n", k ? "," : "", Json(texts[k]).c_str());
  std::printf("],\n\"frames\":[");
  for (std::size_t k = 0; k < frames.size(); ++k)
    std::printf("%s{\"atMs\":%lld,\"rest\":%u,\"reels\":[%u,%u,%u]}\n", k ? "," : "",
                static_cast<long long>(frames[k].at_ms), frames[k].rest, frames[k].reels[0],
                frames[k].reels[1], frames[k].reels[2]);
  std::printf("],\n\"frame\":\"%s\",\n", frame_hex.c_str());
  std::printf("\"endText\":\"%s\"}\n", CellsHex(result.text.data()).c_str());
  return 0;
}
