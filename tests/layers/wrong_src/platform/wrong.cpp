#include "host/host.hpp"
#include "host/sdl/sdl_display.hpp"
