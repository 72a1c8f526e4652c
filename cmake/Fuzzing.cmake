# The fuzz build: every library of the program with libFuzzer's coverage hooks,
# AddressSanitizer and UndefinedBehaviorSanitizer; the targets are in fuzz/.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "libFuzzer needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
if(PALOMINKA_SANITIZE OR PALOMINKA_TSAN)
  message(FATAL_ERROR "PALOMINKA_FUZZ brings its own sanitizers; leave PALOMINKA_SANITIZE and PALOMINKA_TSAN off")
endif()
set(PALOMINKA_TESTS OFF)
set(PALOMINKA_BENCHMARKS OFF)
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
