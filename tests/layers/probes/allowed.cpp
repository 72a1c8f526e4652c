// What the program's code may include: it must build, or the other probes
// would fail for a reason of their own.
#include <string>

#include "base/text_cell.hpp"
#include "game/game_state.hpp"
#include "platform/dos_binary_file.hpp"
#include "platform/dos_text_file.hpp"
#include "platform/graphics_adapter.hpp"
#include "platform/pc.hpp"

int Probe() {
  return pc::kScreenWidth;
}
