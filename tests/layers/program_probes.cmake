cmake_minimum_required(VERSION 3.22)
# Compiles small files as if they were the program's code (its include
# directories, C++20) and checks which build: what the program may include
# builds, and a host's header, the machine's inside, SDL and curses each stop
# the build for the reason expected.
#
#   cmake -DCXX=... -DINCLUDES=file -DPROBES=dir -P program_probes.cmake

file(STRINGS ${INCLUDES} include_dirs)
set(flags -std=c++20 -fsyntax-only)
foreach(dir ${include_dirs})
  list(APPEND flags -I${dir})
endforeach()

# probe file, and what the compiler must say ("" : it builds)
set(probes
  "allowed.cpp|"
  "host_interface.cpp|host/host.hpp: No such file"
  "host_part.cpp|host/sdl/sdl_display.hpp: No such file"
  "machine.cpp|platform/machine.hpp: No such file"
  "sdl.cpp|<SDL2/SDL.h> belongs to a host"
  "sdl_plain.cpp|<SDL_timer.h> belongs to a host"
  "curses.cpp|<curses.h> belongs to a host")

set(failures 0)
foreach(entry ${probes})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 probe)
  list(LENGTH parts n)
  set(expected "")
  if(n GREATER 1)
    list(GET parts 1 expected)
  endif()
  execute_process(COMMAND ${CXX} ${flags} ${PROBES}/${probe}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${probe} should build as the program's code, but:\n${out}")
      math(EXPR failures "${failures} + 1")
    else()
      message(STATUS "${probe}: builds")
    endif()
  else()
    string(FIND "${out}" "${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "${probe} should stop the build with \"${expected}\", but (exit ${result}):\n${out}")
      math(EXPR failures "${failures} + 1")
    else()
      message(STATUS "${probe}: refused (${expected})")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} probe(s) did not come out as the layers say")
endif()
