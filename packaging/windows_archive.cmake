# The Windows release: `cpack -G ZIP` in a Windows build folder gives
# <package>-<version>-win64.zip or -win32.zip, one folder holding the three
# engines, the DLL with its import library and header, the licence and a
# README for Windows users (both with Windows line ends).
set(CHESS_PACKAGE_NAME velmora-chess)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CHESS_WINDOWS_ARCH win64)
  set(CHESS_WINDOWS_BITS 64)
else()
  set(CHESS_WINDOWS_ARCH win32)
  set(CHESS_WINDOWS_BITS 32)
endif()

# Everything lands in the archive's one folder, as Windows users expect of
# an engine release: no bin/, lib/ or include/ below it.
foreach(program IN ITEMS velmora marrowquillen glimmerock)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION . COMPONENT programs)
  endif()
endforeach()
if(TARGET quendrel)
  install(TARGETS quendrel RUNTIME DESTINATION . ARCHIVE DESTINATION . COMPONENT programs)
  install(FILES ${PROJECT_SOURCE_DIR}/quendrel/include/quendrel.h DESTINATION . COMPONENT programs)
endif()

set(windows_text ${CMAKE_BINARY_DIR}/windows_text)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${windows_text}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windows_text}/LICENSE.txt COPYONLY)
file(READ ${windows_text}/LICENSE.txt licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${windows_text}/LICENSE.txt "${licence}")
install(FILES ${windows_text}/README.txt ${windows_text}/LICENSE.txt DESTINATION . COMPONENT programs)

set(CPACK_PACKAGE_NAME ${CHESS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Velmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three chess engines and an opening-book lookup library")
set(CPACK_PACKAGE_FILE_NAME ${CHESS_PACKAGE_NAME}-${PROJECT_VERSION}-${CHESS_WINDOWS_ARCH})
set(CPACK_GENERATOR ZIP)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The archives as a user gets them (both must have been made: scripts/windows-release).
if(BUILD_TESTING AND TARGET quendrel_caller)
  set(CHESS_WIN32_ARCHIVE ${PROJECT_SOURCE_DIR}/build-win32/${CHESS_PACKAGE_NAME}-${PROJECT_VERSION}-win32.zip
      CACHE FILEPATH "The 32-bit release archive the Windows tests read")
  add_test(NAME package.windows.release_archives
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/check_windows_archives.py
      --version ${PROJECT_VERSION} --source ${PROJECT_SOURCE_DIR} --caller $<TARGET_FILE:quendrel_caller>
      ${CMAKE_BINARY_DIR}/${CHESS_PACKAGE_NAME}-${PROJECT_VERSION}-${CHESS_WINDOWS_ARCH}.zip ${CHESS_WIN32_ARCHIVE})
  set_tests_properties(package.windows.release_archives PROPERTIES LABELS windows TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
