# The layers of src/ and what each may include, written here once: the targets'
# include roots (src/CMakeLists.txt), the include check (scripts/include_graph)
# and the table in docs/architecture.md are all made from these lists.
#
# A component is a set of folders of src/; host-part is every folder under
# src/host/, shown by its own name (host/sdl, host/terminal, ...). A rule names
# the components a component may include besides itself, "platform-interface"
# for the platform headers the program is allowed, "*" for anything.

set(PALOMINKA_COMPONENTS base fonts host platform program host-part app)
set(PALOMINKA_COMPONENT_FOLDERS_base base)
set(PALOMINKA_COMPONENT_FOLDERS_fonts fonts)
set(PALOMINKA_COMPONENT_FOLDERS_platform platform)
set(PALOMINKA_COMPONENT_FOLDERS_program game startup screen input sound textui)
set(PALOMINKA_COMPONENT_FOLDERS_app app)

# The host interface: what the platform is built over and every host implements.
set(PALOMINKA_HOST_INTERFACE host/host.hpp host/files.hpp)
# The platform's operations the program calls, and the headers they need.
set(PALOMINKA_PLATFORM_INTERFACE
  platform/pc.hpp
  platform/graphics_adapter.hpp
  platform/dos_text_file.hpp
  platform/dos_binary_file.hpp)

set(PALOMINKA_MAY_INCLUDE_base "")
set(PALOMINKA_MAY_INCLUDE_fonts "")
set(PALOMINKA_MAY_INCLUDE_host base)
set(PALOMINKA_MAY_INCLUDE_platform base fonts host)
set(PALOMINKA_MAY_INCLUDE_program base platform-interface)
set(PALOMINKA_MAY_INCLUDE_host-part base fonts host host-part)
set(PALOMINKA_MAY_INCLUDE_app "*")

# Where headers from outside the project other than the C++ standard library
# (SDL, curses, POSIX: a name with ".h" or a "/") may be included.
set(PALOMINKA_SYSTEM_HEADERS_IN host-part app)
