# The Windows build's tests, run under the compatibility layer (the build's
# emulator): the unit tests, the transcripts that cover the platform side
# (console handshake, pipe polls during a search, the end of input, the
# clock) and the search's node signature. The whole transcript set runs in
# scripts/test-windows-full.
file(GLOB GLIMMEROCK_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cpp)
add_executable(glimmerock_tests ${GLIMMEROCK_UNIT_TESTS})
target_link_libraries(glimmerock_tests PRIVATE glimmerock_core GTest::gtest GTest::gtest_main)
target_compile_definitions(glimmerock_tests PRIVATE GLIMMEROCK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_test(NAME glimmerock.windows.unit COMMAND glimmerock_tests)
set_tests_properties(glimmerock.windows.unit PROPERTIES LABELS windows TIMEOUT 600)

set(glimmerock_wine ${PROJECT_SOURCE_DIR}/scripts/wine-run)
foreach(name identification_and_options answers_while_searching end_of_input_during_a_timed_search
             time_control refusals)
  add_test(NAME glimmerock.windows.${name}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py --launcher ${glimmerock_wine} --crlf
            --program $<TARGET_FILE:glimmerock> ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/${name}.txt)
  set_tests_properties(glimmerock.windows.${name} PROPERTIES LABELS windows TIMEOUT 300)
endforeach()

# The same transcripts once more with standard input an anonymous pipe made
# by a Windows parent, the way a Windows GUI starts the engine.
add_executable(glimmerock_pipe_relay ${CMAKE_CURRENT_SOURCE_DIR}/windows/pipe_relay.cpp)
foreach(name answers_while_searching end_of_input_during_a_timed_search)
  add_test(NAME glimmerock.windows.${name}_through_a_windows_pipe
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py
            --launcher "${glimmerock_wine} $<TARGET_FILE:glimmerock_pipe_relay>" --crlf
            --program $<TARGET_FILE:glimmerock> ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/${name}.txt)
  set_tests_properties(glimmerock.windows.${name}_through_a_windows_pipe PROPERTIES LABELS windows TIMEOUT 300)
endforeach()

add_test(NAME glimmerock.windows.bench_node_count
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py --launcher ${glimmerock_wine} --crlf
          --program $<TARGET_FILE:glimmerock> ${CMAKE_CURRENT_SOURCE_DIR}/bench/node_count.txt)
set_tests_properties(glimmerock.windows.bench_node_count PROPERTIES LABELS windows TIMEOUT 300)

# One game of the Windows program under the xboard GUI (headless), through
# the polyglot adapter, against a Debian engine: the GUI starts the program
# through a wrapper that runs it under wine.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/glimmerock-under-wine
  CONTENT "#!/bin/sh\nexec '${glimmerock_wine}' '$<TARGET_FILE:glimmerock>' \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
add_test(NAME glimmerock.windows.game_against_phalanx
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/gui/xboard-match
          --engine ${CMAKE_CURRENT_BINARY_DIR}/glimmerock-under-wine --uci --opponent /usr/games/phalanx
          --games 1 --tc 0:30 --inc 0.2)
set_tests_properties(glimmerock.windows.game_against_phalanx PROPERTIES LABELS windows TIMEOUT 600 RUN_SERIAL TRUE)

# Random command streams under wine, a new program for each: a thread that
# still reads standard input while the program exits shows up here (it once
# wrote into a reader that static destruction had freed).
add_test(NAME glimmerock.windows.command_stream
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/command_stream.py $<TARGET_FILE:glimmerock>
          --engine glimmerock --runs 24 --launcher ${glimmerock_wine})
set_tests_properties(glimmerock.windows.command_stream PROPERTIES LABELS windows TIMEOUT 900)
