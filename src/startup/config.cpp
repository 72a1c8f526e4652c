#include "startup/config.hpp"

#include <string_view>

#include "game/game_state.hpp"
#include "game/scoring.hpp"
#include "platform/dos_text_file.hpp"
#include "platform/pc.hpp"
#include "startup/config_location.hpp"
#include "startup/parse_number.hpp"

namespace palominka {

std::string programDir;

namespace {

GameState& g = gameState;

constexpr int kPrizes = 7;
constexpr std::size_t kNameLength = 10;

// The next line that is not a comment. A comment that ends the file is
// returned all the same.
std::string ReadDataLine(pc::TextFile& file) {
  std::string line;
  do {
    line = pc::ReadTextLine(file);
  } while (!line.empty() && line[0] == ';' && !pc::TextEnded(file));
  return line;
}

// One more than `threshold`; 32767 stays, as 32768 does not fit.
std::int16_t OneAbove(std::int16_t threshold) {
  return threshold == INT16_MAX ? threshold : static_cast<std::int16_t>(threshold + 1);
}

}  // namespace

void FindProgramDir() {
  // The path is kept whole: DOS paths never reached 255 characters, and cutting
  // a longer one here would point at another directory.
  programDir = pc::ProgramPath();
  const std::size_t separator = programDir.rfind('/');
  programDir = separator == std::string::npos ? std::string() : programDir.substr(0, separator + 1);
}

void LoadConfig() {
  g.spinDelayMs = kDefaultSpinDelayMs;
  pc::TextFile file;
  if (pc::OpenTextFile(file, ConfigDir() + kConfigFileName) != pc::dos_error::kNone) return;
  auto& names = PrizeLadder.names;
  auto& thresholds = PrizeLadder.thresholds;
  for (int i = 1; i <= kPrizes; ++i) {
    names[i] = ReadDataLine(file).substr(0, kNameLength);
    thresholds[i] = ParseNumber(ReadDataLine(file));
    if (i >= 2 && thresholds[i - 1] > thresholds[i]) thresholds[i] = OneAbove(thresholds[i - 1]);
  }
  do {
    const std::string line = ReadDataLine(file);
    const std::string_view key = std::string_view(line).substr(0, 4);
    if (key == "POK=") g.attemptsLeft = ParseNumber(line);
    if (key == "DEL=") g.spinDelayMs = ParseNumber(line);
  } while (!pc::TextEnded(file));
  pc::CloseTextFile(file);
}

void WriteDefaultConfig() {
  pc::WriteText(kDefaultFileMessage, true);
  pc::TextFile file;
  pc::CreateTextFile(file,
                     ConfigDirForWriting(kConfigFileName, SystemWideRequested()) + kConfigFileName);
  for (int i = 1; i <= kPrizes; ++i) {
    pc::WriteTextLine(file, PrizeLadder.names[i]);
    pc::WriteTextLine(file, std::to_string(PrizeLadder.thresholds[i]));
  }
  pc::WriteTextLine(file, "POK=12");
  pc::WriteTextLine(file, "DEL=" + std::to_string(kDefaultSpinDelayMs));
  pc::CloseTextFile(file);
  pc::ExitProgram(0);
}

void ResetProgramDir() {
  programDir.clear();
}

}  // namespace palominka
