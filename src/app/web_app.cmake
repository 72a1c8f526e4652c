# The program as a page: build-web/index.html loads the page's modules (boot.js
# and what it imports), which load palominka.js and palominka.wasm. The .wasm is also the program file that the
# logo is read from: the bitmap is appended to it as the module's last
# (custom) section, so its last 3722 bytes are the bitmap, as in the native
# program file.

set(page_dir ${PROJECT_SOURCE_DIR}/src/host/web/page)
add_executable(palominka web_main.cpp)
target_link_libraries(palominka PRIVATE palominka_game palominka_machine palominka_web)
palominka_warnings(palominka)
set_target_properties(palominka PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The program's two waits give the page control (Asyncify); the page reads
# the file system (FS, IndexedDB) and starts the program again (callMain).
target_link_options(palominka PRIVATE
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[palominka_sleep_until,palominka_wait_for_event]"
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=16MB
  "-sEXPORTED_RUNTIME_METHODS=[FS,callMain,addRunDependency,removeRunDependency]"
  -lidbfs.js
  --js-library ${page_dir}/library_palominka.js)
set_property(TARGET palominka APPEND PROPERTY LINK_DEPENDS ${page_dir}/library_palominka.js)

get_target_property(logo_bmp palominka_logo LOGO_BMP)
add_dependencies(palominka palominka_logo)
set_property(TARGET palominka APPEND PROPERTY LINK_DEPENDS ${logo_bmp})
add_custom_command(TARGET palominka POST_BUILD
  COMMAND logotool wasm-append ${logo_bmp} ${CMAKE_BINARY_DIR}/palominka.wasm
  COMMENT "Appending the logo to the program file"
  VERBATIM)

set(page_files index.html boot.js state.js address.js waits.js screen.js layout.js sound.js
  keys.js storage.js editor.js)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${page_dir}/${file}
    VERBATIM)
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(palominka_page ALL DEPENDS ${page_outputs})
