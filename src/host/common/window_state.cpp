/*
 * Reads and writes the window's remembered state as key=value text, and lays the start options of
 * one run over it. Parsing the state is strict and stops at the first bad line, while parsing the
 * options goes on past a bad value and collects a complaint. Both use the same readers for scale
 * and volume. WithStartOptions then joins the two results, an option winning wherever it was
 * given.
 */
#include "host/common/window_state.hpp"

#include <charconv>

#include "base/cp437.hpp"

namespace host::common {
namespace {

// A whole decimal number, an optional minus sign and at most 6 digits, in
// [lowest, highest].
std::optional<int> ParseInt(std::string_view text, int lowest, int highest) {
  if (text.empty() || text.size() > 7) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so "12px" is
  // caught only by comparing the end.
  if (error != std::errc{} || end != text.data() + text.size() || text[0] == '+')
    return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

constexpr int kFarthest = 100000;  // pixels from the desktop's origin, either way

}  // namespace

std::optional<WindowState> ParseWindowState(std::string_view text, std::string* why) {
  WindowState state;
  // Held apart from `state` until the end, because a placement is made only from all four.
  std::optional<int> x, y, width, height;
  bool seen[7] = {};
  int line_number = 0;
  // Takes the line number by reference, so a message names the line being read; blank and '#'
  // lines count too.
  auto refuse = [&](const std::string& what) -> std::optional<WindowState> {
    if (why != nullptr) *why = "line " + std::to_string(line_number) + ": " + what;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline. Without the npos case, end + 1 would wrap to 0 and the
    // same text would be read forever.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // This runs before comments are skipped, so a tab or carriage return refuses the file even
    // inside a '#' line. The cast keeps bytes above 0x7F from counting as negative where char is
    // signed.
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return refuse("a control byte");
    if (line.empty() || line[0] == '#') continue;
    // Nothing is trimmed: "x = 5" gives the key "x " and is refused as unknown.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return refuse("not key=value");
    const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
    // The position of a key here is its case number in the switch and its slot in `seen`, so the
    // three change together.
    static constexpr std::string_view kKeys[7] = {"x",          "y",     "width", "height",
                                                  "fullscreen", "scale", "volume"};
    int which = -1;
    for (int i = 0; i < 7; ++i)
      if (key == kKeys[i]) which = i;
    if (which < 0) return refuse("an unknown key");
    if (seen[which]) return refuse("a key given twice");
    seen[which] = true;
    bool good = true;
    switch (which) {
      case 0:
        good = (x = ParseInt(value, -kFarthest, kFarthest)).has_value();
        break;
      case 1:
        good = (y = ParseInt(value, -kFarthest, kFarthest)).has_value();
        break;
      case 2:
        good = (width = ParseInt(value, 1, kFarthest)).has_value();
        break;
      case 3:
        good = (height = ParseInt(value, 1, kFarthest)).has_value();
        break;
      case 4:
        good = value == "0" || value == "1";
        // A bad value may set this to false, but the refusal below then drops the whole state.
        state.fullscreen = value == "1";
        break;
      case 5: {
        const auto mode = ParseScaleMode(value);
        good = mode.has_value();
        if (mode) state.scale = *mode;
        break;
      }
      case 6: {
        const auto volume = ParseVolume(value);
        good = volume.has_value();
        if (volume) state.volume = *volume;
        break;
      }
    }
    if (!good) return refuse("a value out of range for " + std::string(key));
  }
  // No placement key at all is fine and leaves the placement empty; one to three of them are
  // refused, without a line number, as no single line is at fault.
  const bool any = x || y || width || height;
  if (any && !(x && y && width && height)) {
    if (why != nullptr) *why = "a place or size without the rest";
    return std::nullopt;
  }
  if (any) state.placement = WindowPlacement{*x, *y, *width, *height};
  return state;
}

std::string FormatWindowState(const WindowState& state) {
  std::string text = "# Palominka's window as it was left; rewritten at every end.\n";
  // The four keys are written together or not at all, since the parser refuses a partial set.
  if (state.placement) {
    const WindowPlacement& p = *state.placement;
    text += "x=" + std::to_string(p.x) + "\ny=" + std::to_string(p.y) +
            "\nwidth=" + std::to_string(p.width) + "\nheight=" + std::to_string(p.height) + "\n";
  }
  text += std::string("fullscreen=") + (state.fullscreen ? "1" : "0") + "\n";
  text += "scale=" + std::string(ScaleModeName(state.scale)) + "\n";
  text += "volume=" + std::to_string(state.volume) + "\n";
  return text;
}

StartOptions ParseStartOptions(const std::vector<std::string>& arguments,
                               const char* scale_environment) {
  StartOptions options;
  // Set first, so that a valid --scale replaces it and a bad one leaves it standing. Among
  // repeated options the last valid one wins.
  options.scale = ScaleModeOfEnvironmentValue(scale_environment);
  for (const std::string& argument : arguments) {
    const std::string_view a = argument;
    if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--window") {
      options.fullscreen = false;
    } else if (a.starts_with("--scale=")) {
      const auto mode = ParseScaleMode(a.substr(8));
      if (mode) {
        options.scale = *mode;
      } else {
        options.complaints.push_back("--scale takes sharp, integer or fill, not \"" +
                                     base::PrintableUtf8(a.substr(8)) + "\"");
      }
    } else if (a.starts_with("--volume=")) {
      const auto volume = ParseVolume(a.substr(9));
      if (volume) {
        options.volume = *volume;
      } else {
        options.complaints.push_back("--volume takes a number from 0 to 100, not \"" +
                                     base::PrintableUtf8(a.substr(9)) + "\"");
      }
    }
  }
  return options;
}

WindowState WithStartOptions(WindowState remembered, const StartOptions& options) {
  // Tests whether the option was given, not its value: --window holds false and must still turn a
  // remembered fullscreen off.
  if (options.fullscreen) remembered.fullscreen = *options.fullscreen;
  if (options.scale) remembered.scale = *options.scale;
  if (options.volume) remembered.volume = *options.volume;
  return remembered;
}

}  // namespace host::common
