# Installation in Debian's layout for chess engines: the programs under
# games/, the library under lib/ with its header under include/, manual pages,
# the GUI registrations and the documentation under share/. The tests, the
# benchmarks, the fuzz targets and the test helpers stay in the build tree.
include(GNUInstallDirs)

set(CHESS_PACKAGE_NAME velmora-chess)
set(CHESS_INSTALL_GAMESDIR games CACHE STRING "Programs, relative to the install prefix")
set(CHESS_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CHESS_PACKAGE_NAME})
# xboard looks for engine registrations in <prefix>/share/games/plugins/<protocol>
# for the prefixes /usr and /usr/local.
set(CHESS_INSTALL_PLUGINDIR ${CMAKE_INSTALL_DATAROOTDIR}/games/plugins)

# Each built deliverable (a build may leave some out) with its manual page;
# the engines also with their GUI registration, under the protocol the GUI
# starts them with: xboard's own, or UCI through its adapter.
set(CHESS_REGISTRATION_velmora xboard)
set(CHESS_REGISTRATION_marrowquillen uci)
set(CHESS_REGISTRATION_glimmerock uci)
foreach(program IN ITEMS velmora marrowquillen glimmerock)
  if(NOT TARGET ${program})
    continue()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${CHESS_INSTALL_GAMESDIR} COMPONENT programs)
  install(FILES ${PROJECT_SOURCE_DIR}/${program}/doc/${program}.6
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT programs)
  # Named as Debian's engine packages name theirs, by the program's name
  # alone: the games folder is on every user's PATH (not on root's).
  set(protocol ${CHESS_REGISTRATION_${program}})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/plugins/${protocol}/${program}.eng
    DESTINATION ${CHESS_INSTALL_PLUGINDIR}/${protocol} COMPONENT programs)
endforeach()

if(TARGET quendrel)
  install(TARGETS quendrel
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT programs NAMELINK_SKIP
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  # The unversioned name and the header are only for building a calling program.
  install(TARGETS quendrel
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT programs NAMELINK_ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/quendrel/include/quendrel.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT programs)
  install(FILES ${PROJECT_SOURCE_DIR}/quendrel/doc/quendrel.3
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT programs)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CHESS_INSTALL_DOCDIR} COMPONENT programs)
# docs/ beside the README, so the README's links hold.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CHESS_INSTALL_DOCDIR}
    COMPONENT programs FILES_MATCHING PATTERN "*.md")
endif()

# These checks know Linux: ELF library names, symbolic links, user ids.
if(BUILD_TESTING AND NOT WIN32)
  set(built)
  foreach(deliverable IN ITEMS velmora marrowquillen glimmerock quendrel)
    if(TARGET ${deliverable})
      list(APPEND built ${deliverable})
    endif()
  endforeach()
  list(JOIN built , built)
  add_test(NAME package.install.install_tree
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/check_install_tree.py
      --deliverables ${built} --cmake ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --prefix ${CMAKE_INSTALL_PREFIX} --libdir ${CMAKE_INSTALL_LIBDIR}
      --gamesdir ${CHESS_INSTALL_GAMESDIR} --package ${CHESS_PACKAGE_NAME} --version ${PROJECT_VERSION}
      --debian ${PROJECT_SOURCE_DIR}/debian)
  set_tests_properties(package.install.install_tree PROPERTIES LABELS install)
  foreach(engine IN ITEMS velmora marrowquillen)
    if(NOT TARGET ${engine})
      continue()
    endif()
    add_test(NAME ${engine}.protocol.working_folder
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/check_working_folder.py
        ${engine} $<TARGET_FILE:${engine}>)
    set_tests_properties(${engine}.protocol.working_folder PROPERTIES LABELS protocol SKIP_RETURN_CODE 77)
  endforeach()
endif()
