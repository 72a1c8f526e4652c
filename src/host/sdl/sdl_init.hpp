#pragma once
// SDL is set up once for the process and shut down when its last user is gone:
// the window and the speaker each take the subsystem they need.

#include <SDL2/SDL.h>

namespace host::sdl {

// SDL_InitSubSystem with this program's hints set first; false on failure
// (SDL_GetError tells why).
bool AcquireSdl(Uint32 subsystem);
// SDL_QuitSubSystem; SDL_Quit once no subsystem is held any more.
void ReleaseSdl(Uint32 subsystem);

}  // namespace host::sdl
