# One Debian package with the four deliverables: cpack -G DEB in the build
# folder. Its version is the project's; its dependencies are read from the
# built programs and library by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME ${CHESS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Velmora developers")
set(CPACK_PACKAGE_CONTACT "the Velmora developers <velmora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three chess engines and an opening-book lookup library")
set(CPACK_PACKAGE_DESCRIPTION
"velmora is a chess engine for the xboard protocol and UCI, with its own
opening book built from PGN, learning from its games, endgame tablebases and
EPD test tools. marrowquillen is a multi-threaded UCI bitboard engine with a
book of its own and developer commands. glimmerock is a compact
single-threaded UCI engine. libquendrel answers opening-book queries for a
calling chess program through three C functions.

The engines are registered with the xboard GUI, which starts the UCI engines
through polyglot.")
# Everything the program and the library need is one component.
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The UCI engines reach xboard through polyglot; xboard is one GUI among many.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "polyglot")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xboard")
# The library is registered with the dynamic linker on install and removal.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
