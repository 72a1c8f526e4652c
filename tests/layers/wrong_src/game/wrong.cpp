#include <string>
#include <SDL2/SDL.h>
#include <unistd.h>
#include "game/game_state.hpp"
#include "host/host.hpp"
#include "platform/machine.hpp"
#include "platform/pc.hpp"
