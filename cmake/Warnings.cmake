# Every target of the project builds with these warnings and none may remain.
set(PALOMINKA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)
if(PALOMINKA_WERROR)
  list(APPEND PALOMINKA_WARNINGS -Werror)
endif()
function(palominka_warnings target)
  target_compile_options(${target} PRIVATE ${PALOMINKA_WARNINGS})
endfunction()
