# The Debian package (cpack -G DEB, see scripts/package): the files of the
# install rules, stripped with the logo put back by the install step, and the
# dependencies found by dpkg-shlibdeps from the shared libraries the program
# links.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palominka)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Palominka port authors")
set(CPACK_PACKAGE_CONTACT "The Palominka port authors <palominka@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game of chance and timing with reels of heart-pip dice")
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Palominka is a faithful port of a 1990s DOS game. Three reel windows show
die faces whose pips are hearts; stop them with a key or a click. Two equal
faces double the score, three equal faces triple it with a fanfare, three
different faces roughly halve it. Every stop costs an attempt, and the
score climbs a prize ladder that the player can edit in a text file.

The port keeps the game's timings, PC speaker tones, pixels and Slovak
texts. It plays in a window, or in a terminal when there is no display.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PALOMINKA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The system-wide default ladder is the administrator's to edit: a conffile,
# kept across upgrades.
file(WRITE ${CMAKE_BINARY_DIR}/debian-control/conffiles
  "${PALOMINKA_SYSTEM_CONFIG_DIR}/palom.dat\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian-control/conffiles)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The install rules are the only source of files; nothing else is packed.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
