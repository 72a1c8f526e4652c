#include "host/sdl/sdl_display.hpp"
