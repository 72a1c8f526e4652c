# The program file that simulated runs read their logo from: a stand-in program
# longer than 64 KiB followed by the logo bitmap, as the build leaves the real
# program file. RunGame uses it unless a test names another; RunOnMachine when
# a test asks for it with WithProgramFile().

get_target_property(logo_bmp palominka_logo LOGO_BMP)
set(test_program_file ${CMAKE_CURRENT_BINARY_DIR}/palominka-test-program)
add_custom_command(
  OUTPUT ${test_program_file}
  COMMAND logotool program ${logo_bmp} ${test_program_file} 70000
  DEPENDS logotool ${logo_bmp}
  COMMENT "Making the tests' stand-in program file"
  VERBATIM)
add_custom_target(palominka_test_program ALL DEPENDS ${test_program_file})
add_dependencies(palominka_test_program palominka_logo)
add_dependencies(palominka_test_support palominka_test_program)
target_compile_definitions(palominka_test_support PRIVATE
  PALOMINKA_TEST_PROGRAM_FILE="${test_program_file}")
