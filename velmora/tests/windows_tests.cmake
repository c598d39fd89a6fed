# Tests of the Windows build, run under wine through the build's emulator
# (scripts/wine-run). Every test carries the label "windows".

file(GLOB VELMORA_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cpp)
add_executable(velmora_tests ${VELMORA_UNIT_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/unit/platform/file_traps_windows.cpp)
target_link_libraries(velmora_tests PRIVATE velmora_core GTest::gtest GTest::gtest_main)
target_compile_definitions(velmora_tests PRIVATE VELMORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")

# One run of the whole executable: listing its tests under wine costs more
# than running them. Left out, with the trap they need that Windows lacks:
# writes cut short by a file size limit, a named pipe in the file system,
# POSIX permission bits.
set(VELMORA_POSIX_ONLY_TESTS
  BookMerge.NeverLosesABook
  BookFilter.NeverReplacesABookItCouldNotRead
  BookLearningTest.AFailedRewriteLeavesTheBookAsItWasAndSaysSo
  LearningGameTest.ALessonThatCannotBeWrittenIsStillKeptForTheSession
  LearningFileTest.AFailedAppendLeavesTheFileAsItWasAndSaysSo
  SettingsFile.RewriteKeepsPermissions
  SettingsFile.NameThatIsNoRegularFileIsNeitherUsedNorReplaced)
list(JOIN VELMORA_POSIX_ONLY_TESTS ":" VELMORA_POSIX_ONLY_FILTER)
add_test(NAME velmora.windows.unit COMMAND velmora_tests --gtest_filter=-${VELMORA_POSIX_ONLY_FILTER})
set_tests_properties(velmora.windows.unit PROPERTIES LABELS windows TIMEOUT 900)

set(VELMORA_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run)

# A representative share of the transcripts, through a pipe: both handshakes,
# perft and refused input, timed searches, the end of input, and the ini,
# log, book and learning files written and read again. The pty transcripts
# stay on Linux: wine's console on a terminal is not a Windows console.
# Every transcript under wine: scripts/test-windows-full.
set(VELMORA_WINDOWS_TRANSCRIPTS
  xboard_handshake_and_silent_commands
  uci_identification_and_options
  startup_quit_through_pipe
  bad_input_is_answered
  numbers_out_of_range_are_refused
  xboard_thinking_time_in_centiseconds
  uci_bestmove_for_every_go
  uci_go_stop_cycles_on_four_threads
  input_end_during_a_search
  input_end_during_go_infinite
  ini_filled_at_first_start
  ini_corrupt_file
  log_records_lines_read_and_written
  book_built_merged_filtered_and_played
  learning_game_updates_book_and_learning_file
  learned_files_change_the_next_game
  cut_book_and_learning_files_lose_nothing
  tools_epdtest_resumes_and_compares)
foreach(name ${VELMORA_WINDOWS_TRANSCRIPTS})
  list(APPEND VELMORA_WINDOWS_TRANSCRIPT_FILES ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/${name}.txt)
endforeach()
# Transcripts of what only the Windows side does.
file(GLOB VELMORA_WINDOWS_ONLY_TRANSCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.txt)
foreach(transcript ${VELMORA_WINDOWS_TRANSCRIPT_FILES} ${VELMORA_WINDOWS_ONLY_TRANSCRIPTS})
  get_filename_component(name ${transcript} NAME_WE)
  add_test(NAME velmora.windows.${name}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py --launcher ${VELMORA_WINE_RUN}
            --program $<TARGET_FILE:velmora> --data ${CMAKE_CURRENT_SOURCE_DIR}/data ${transcript})
  set_tests_properties(velmora.windows.${name} PROPERTIES LABELS windows TIMEOUT 300)
endforeach()

# The search's node signature, the same on both systems. The benchmark
# prints through the C library, whose text mode ends lines in "\r\n" here.
add_test(NAME velmora.windows.bench_node_count
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py --launcher ${VELMORA_WINE_RUN} --crlf
          --program $<TARGET_FILE:velmora> ${CMAKE_CURRENT_SOURCE_DIR}/bench/node_count.txt)
set_tests_properties(velmora.windows.bench_node_count PROPERTIES LABELS windows TIMEOUT 300)

# One complete game against phalanx on real clocks through the scripted
# xboard client; the clocks are longer than on Linux for wine's start-up.
add_test(NAME velmora.windows.xboard_game_against_phalanx
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/protocol/xboard_client.py --launcher ${VELMORA_WINE_RUN}
          $<TARGET_FILE:velmora> "/usr/games/phalanx -l-" 1 20 0.2)
set_tests_properties(velmora.windows.xboard_game_against_phalanx PROPERTIES LABELS windows TIMEOUT 600 RUN_SERIAL TRUE)

# Random command streams under wine, a new program for each: what goes wrong
# only as a Windows process ends (a thread still reading standard input)
# shows up here. The Linux builds run the same streams.
add_test(NAME velmora.windows.command_stream
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/command_stream.py $<TARGET_FILE:velmora>
          --engine velmora --runs 20 --launcher ${VELMORA_WINE_RUN})
set_tests_properties(velmora.windows.command_stream PROPERTIES LABELS windows TIMEOUT 900)
