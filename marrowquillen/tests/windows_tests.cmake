# The Windows build's tests, run under the compatibility layer (wine): the
# unit tests, a share of the transcripts through a pipe, the benchmark's
# node count, the crash report with and without the debug-help library, and
# one game under the xboard GUI. The other transcripts: scripts/test-windows-full.
set(MARROWQUILLEN_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run)

file(GLOB MARROWQUILLEN_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cpp)
list(FILTER MARROWQUILLEN_UNIT_TESTS EXCLUDE REGEX ".*_posix_test\\.cpp$")
add_executable(marrowquillen_tests ${MARROWQUILLEN_UNIT_TESTS})
target_link_libraries(marrowquillen_tests PRIVATE marrowquillen_core GTest::gtest GTest::gtest_main)
target_compile_definitions(marrowquillen_tests PRIVATE MQ_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
# One run of the whole executable: listing the tests under wine is slow.
add_test(NAME marrowquillen.windows.unit COMMAND marrowquillen_tests)
# The crash report's cases again with the debug-help library disabled: the
# report stays, no minidump.
add_test(NAME marrowquillen.windows.crash_report_without_dbghelp
  COMMAND env WINEDLLOVERRIDES=mscoree,mshtml,dbghelp= ${MARROWQUILLEN_WINE_RUN}
          $<TARGET_FILE:marrowquillen_tests> --gtest_filter=CrashReportDeathTest.*)
# Both runs crash into the same report folder beside the tests.
set_tests_properties(marrowquillen.windows.unit marrowquillen.windows.crash_report_without_dbghelp
  PROPERTIES RESOURCE_LOCK marrowquillen_crash_folder)

# Handshake, perft and a refused FEN; timed searches, stop and end of input;
# the book; console play; commands that wait for a running search.
set(MARROWQUILLEN_WINDOWS_TRANSCRIPTS uci_handshake_board_and_perft uci_search_and_bestmove book_build_and_play
    console_play commands_during_a_search)
foreach(name ${MARROWQUILLEN_WINDOWS_TRANSCRIPTS})
  add_test(NAME marrowquillen.windows.${name}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py
            --program $<TARGET_FILE:marrowquillen> --launcher ${MARROWQUILLEN_WINE_RUN} --crlf
            --data ${CMAKE_CURRENT_SOURCE_DIR}/data ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/${name}.txt)
endforeach()
add_test(NAME marrowquillen.windows.bench_node_count
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py
          --program $<TARGET_FILE:marrowquillen> --launcher ${MARROWQUILLEN_WINE_RUN} --crlf
          ${CMAKE_CURRENT_SOURCE_DIR}/bench/node_count.txt)

# One game against phalanx under the xboard GUI, the engine started through
# the compatibility layer by a one-line launcher (the GUI takes a program).
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/marrowquillen-wine
  CONTENT "#!/bin/sh\nexec '${MARROWQUILLEN_WINE_RUN}' '$<TARGET_FILE:marrowquillen>' \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
add_test(NAME marrowquillen.windows.game_against_phalanx
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/gui/xboard-match
          --engine ${CMAKE_CURRENT_BINARY_DIR}/marrowquillen-wine --uci --option NumThreads=1
          --opponent /usr/games/phalanx --games 1 --tc 0:20 --inc 0.2)
set_tests_properties(marrowquillen.windows.game_against_phalanx PROPERTIES RUN_SERIAL TRUE)

# Random command streams under wine, a new program for each: what goes wrong
# only as a Windows process ends shows up here. The Linux builds run the same
# streams.
add_test(NAME marrowquillen.windows.command_stream
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/command_stream.py $<TARGET_FILE:marrowquillen>
          --engine marrowquillen --runs 20 --launcher ${MARROWQUILLEN_WINE_RUN})

get_property(MARROWQUILLEN_WINDOWS_TESTS DIRECTORY PROPERTY TESTS)
set_tests_properties(${MARROWQUILLEN_WINDOWS_TESTS} PROPERTIES LABELS windows TIMEOUT 900)
