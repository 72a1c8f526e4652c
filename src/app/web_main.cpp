// Starts the program in a browser page. The page names the program file in
// argv[0] (it has put it in the browser's storage, beside palom.dat) and turns
// the page's address into the other arguments.

#include <string>
#include <vector>

#include "game/game_loop.hpp"
#include "host/web/page_imports.hpp"
#include "host/web/web_host.hpp"
#include "platform/machine.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  host::WebHost host(argc > 0 ? argv[0] : "", arguments, host::web::ThePage());
  const int code = pc::RunProgram(host, {}, &palominka::ProgramMain);
  palominka_program_ended(code);
  return code;
}
