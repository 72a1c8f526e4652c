/*
 * Registers the graphics driver, detects the card, enters its mode and loads the colours for it; a
 * failure at registration or entry is kept in one flag and ends the program through a text
 * message.
 */
#include "startup/graphics_startup.hpp"

#include <cstdint>

#include "input/input.hpp"
#include "platform/pc.hpp"
#include "startup/colour_schemes.hpp"

namespace palominka {
namespace {

std::int16_t graphicsDriver;
std::int16_t graphicsMode;
bool graphicsFailed;

[[noreturn]] void ReportGraphicsFailure() {
  // On this path logicalColour holds what it held before StartGraphics, as SelectColourScheme is
  // called only after success.
  pc::SetTextColour(logicalColour[15]);
  pc::SetTextBackground(logicalColour[0]);
  pc::SetTextWindow(1, 1, 80, 24);
  pc::ClearWindow();
  pc::WriteText(kGraphicsFailureMessage, true);
  // Until input comes, every pass would find what this one found.
  while (!CheckInput()) pc::IdleUntilInput();
  pc::ExitProgram(0);
}

}  // namespace

void StartGraphics() {
  graphicsFailed = false;
  if (pc::RegisterBGIdriver() < 0) graphicsFailed = true;
  graphicsDriver = pc::kDetect;
  pc::DetectGraph(graphicsDriver, graphicsMode);
  pc::InitGraph(graphicsDriver, graphicsMode, "");
  if (pc::GraphResult() != pc::kGraphOk) graphicsFailed = true;
  if (graphicsFailed) ReportGraphicsFailure();
  SelectColourScheme(graphicsDriver);
}

}  // namespace palominka
