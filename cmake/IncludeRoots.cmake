# Every library target of src/ sees only what its layer may use: it gets an
# include root of its own in the build tree that holds links to just those
# folders and headers of src/, spelled as everywhere else ("platform/pc.hpp").
# A header that is not in a target's roots (nor in the roots of what it links)
# cannot be included by that target's code: the layers are the build's.

# palominka_include_root(TARGET SCOPE ENTRY...): ENTRY is a folder or a header
# under src/; SCOPE is PRIVATE, PUBLIC or INTERFACE as for
# target_include_directories.
function(palominka_include_root target scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target}-${scope})
  file(REMOVE_RECURSE ${root})
  foreach(entry ${ARGN})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${entry})
      message(FATAL_ERROR "include root of ${target}: src/${entry} does not exist")
    endif()
    get_filename_component(parent ${root}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${entry} ${root}/${entry} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# palominka_fence(TARGET): the headers of SDL, curses and the terminal stop a
# build of TARGET's code with an error: found before the system's, they hold
# nothing but #error. For the program's code, which reaches the machine only
# through the platform.
function(palominka_fence target)
  set(fence ${PROJECT_BINARY_DIR}/include/${target}-fence)
  file(REMOVE_RECURSE ${fence})
  find_path(PALOMINKA_SDL2_HEADERS SDL.h PATH_SUFFIXES SDL2)
  set(names curses.h ncurses.h term.h termcap.h unctrl.h panel.h menu.h form.h termios.h
      ncursesw/curses.h ncursesw/ncurses.h ncursesw/term.h)
  if(PALOMINKA_SDL2_HEADERS)
    file(GLOB sdl_headers RELATIVE ${PALOMINKA_SDL2_HEADERS} ${PALOMINKA_SDL2_HEADERS}/*.h)
    foreach(header ${sdl_headers})
      list(APPEND names SDL2/${header} ${header})
    endforeach()
  endif()
  foreach(name ${names})
    file(WRITE ${fence}/${name}
      "#error \"<${name}> belongs to a host: the program's code reaches the machine through platform/pc.hpp only\"\n")
  endforeach()
  target_include_directories(${target} PRIVATE ${fence})
endfunction()
