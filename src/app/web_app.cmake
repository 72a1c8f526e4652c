# The program as a page, built into its own folder (build-web/site/) that holds
# only what the page loads: index.html loads the page's modules (boot.js and
# what it imports), which load palominka.js and palominka.wasm. That folder is
# all that is served and installed; the build tree beside it never is. The .wasm is also the program file that the
# logo is read from: the bitmap is appended to it as the module's last
# (custom) section, so its last 3722 bytes are the bitmap, as in the native
# program file.

set(page_dir ${PROJECT_SOURCE_DIR}/src/host/web/page)
set(site_dir ${CMAKE_BINARY_DIR}/site)
add_executable(palominka web_main.cpp web_editor_exports.cpp)
target_link_libraries(palominka PRIVATE palominka_game palominka_machine palominka_web palominka_replay
  palominka_config_text)
palominka_warnings(palominka)
set_target_properties(palominka PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site_dir})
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
  COMMAND logotool wasm-append ${logo_bmp} ${site_dir}/palominka.wasm
  COMMENT "Appending the logo to the program file"
  VERBATIM)

set(page_files index.html boot.js state.js status.js address.js waits.js screen.js layout.js sound.js
  keys.js storage.js editor.js gamepad.js recording.js volume.js)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${site_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/${file} ${site_dir}/${file}
    DEPENDS ${page_dir}/${file}
    VERBATIM)
  list(APPEND page_outputs ${site_dir}/${file})
endforeach()
add_custom_target(palominka_page ALL DEPENDS ${page_outputs})

# `cmake --install build-web --prefix DIR` puts the site in DIR/share/palominka/web/.
install(DIRECTORY ${site_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/palominka/web)
