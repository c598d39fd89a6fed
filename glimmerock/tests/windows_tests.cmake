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

add_test(NAME glimmerock.windows.bench_node_count
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/transcript.py --launcher ${glimmerock_wine} --crlf
          --program $<TARGET_FILE:glimmerock> ${CMAKE_CURRENT_SOURCE_DIR}/bench/node_count.txt)
set_tests_properties(glimmerock.windows.bench_node_count PROPERTIES LABELS windows TIMEOUT 300)
