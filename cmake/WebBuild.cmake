# The browser build cannot run what it compiles, so the build-time tools
# (fontgen, logotool) are built for this machine in a tree of their own,
# native-tools/, and run from there. The rest of the tree sees the usual
# `fontgen` and `logotool` executables and the `palominka_logo` target.

include(ExternalProject)
set(native_tools_dir ${CMAKE_BINARY_DIR}/native-tools)
set(native_fontgen ${native_tools_dir}/tools/fontgen)
set(native_logotool ${native_tools_dir}/tools/logotool/logotool)
set(native_logo_bmp ${native_tools_dir}/generated/logo.bmp)
ExternalProject_Add(palominka_native_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${native_tools_dir}
  CMAKE_ARGS -DPALOMINKA_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target fontgen logotool palominka_logo
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${native_fontgen} ${native_logotool} ${native_logo_bmp})

add_executable(fontgen IMPORTED GLOBAL)
set_target_properties(fontgen PROPERTIES IMPORTED_LOCATION ${native_fontgen})
add_executable(logotool IMPORTED GLOBAL)
set_target_properties(logotool PROPERTIES IMPORTED_LOCATION ${native_logotool})
add_custom_target(palominka_logo DEPENDS palominka_native_tools)
set_target_properties(palominka_logo PROPERTIES LOGO_BMP ${native_logo_bmp})

# Emscripten's optimiser needs acorn, which Debian keeps in /usr/share/nodejs;
# a Node.js from elsewhere does not look there by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The program ends by throwing to its entry (pc::ProgramExit), so exceptions
# are caught in the browser too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
