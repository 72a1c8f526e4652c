#include "startup/command_line.hpp"

#include <array>
#include <string>
#include <string_view>

#include "game/game_state.hpp"
#include "platform/pc.hpp"
#include "startup/config.hpp"
#include "startup/parse_number.hpp"
#include "textui/maker_texts.hpp"

namespace palominka {
namespace {

GameState& g = gameState;

// Arguments are texts of up to 255 characters.
constexpr std::size_t kMaxArgumentLength = 255;

// The credit stands at the end of a 71-character line.
const std::string kHelpCreditLine = std::string(54, ' ') + std::string(kMakerCredit);

const std::array<std::string_view, 11> kHelpText = {
    "",
    "Palominka ver 3.1",
    "-----------------",
    "",
    "Parametre:",
    " /h   - tento help",
    " /u   - bez uvodneho chaosu",
    " /s   - bez zvuku",
    " /b20 - s poctom pokusov 20",
    " /d   - vytvorenie default suboru PALOM.DAT",
    kHelpCreditLine,
};

// After the DOS lines, for --help and -h only (/h prints what DOS printed):
// the options and keys of the window and the speaker off DOS.
constexpr std::array<std::string_view, 10> kPortHelpText = {
    "",
    "Okno a zvuk:",
    " --fullscreen      - na celu obrazovku",
    " --window          - v okne",
    " --scale=sharp     - obraz co najvacsi a ostry; integer: len cele nasobky,",
    "                     fill: cele okno",
    " --volume=70       - hlasitost 0..100",
    " --version         - verzia programu",
    " F11, Alt+Enter    - cela obrazovka alebo okno",
    " F12, Print Screen - snimka obrazovky (PNG)",
};

constexpr std::string_view kVersionLine = "Palominka 3.1";

bool IsHelpOption(const std::string& argument) {
  return argument == "/h" || argument == "/H" || argument == "--help" || argument == "-h";
}

// The attempts option: any argument whose second character is b or B.
bool IsAttemptsOption(const std::string& argument) {
  return argument.size() >= 2 && (argument[1] == 'b' || argument[1] == 'B');
}

}  // namespace

void ParseCommandLine() {
  g.introOn = true;
  g.soundOn = true;
  for (int i = 1; i <= pc::ArgumentCount(); ++i) {
    const std::string argument = pc::Argument(i).substr(0, kMaxArgumentLength);
    if (argument == "/u" || argument == "/U") g.introOn = false;
    if (IsAttemptsOption(argument)) g.attemptsLeft = ParseNumber(argument);
    if (argument == "/s" || argument == "/S") g.soundOn = false;
    if (IsHelpOption(argument)) ShowHelp(argument[0] == '-');
    if (argument == "/d" || argument == "/D") WriteDefaultConfig();
  }
}

void ShowHelp(bool with_port_lines) {
  for (std::string_view line : kHelpText) pc::WriteText(line, true);
  if (with_port_lines)
    for (std::string_view line : kPortHelpText) pc::WriteText(line, true);
  pc::ExitProgram(0);
}

void HandleVersionOption() {
  for (int i = 1; i <= pc::ArgumentCount(); ++i) {
    if (pc::Argument(i) != "--version") continue;
    pc::WriteText(kVersionLine, true);
    pc::ExitProgram(0);
  }
}

}  // namespace palominka
