# The Windows build's tests, run under the compatibility layer: the unit
# tests, the DLL's export table, and the C caller loading the DLL as a
# Windows chess program does. run_callers.py checks each answer line against
# the same expectations as for the Linux library, on the same books.
file(GLOB QUENDREL_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cpp)
add_executable(quendrel_tests ${QUENDREL_UNIT_TESTS})
target_link_libraries(quendrel_tests PRIVATE quendrel_core GTest::gtest GTest::gtest_main)
add_test(NAME quendrel.windows.unit COMMAND quendrel_tests)

add_test(NAME quendrel.windows.exports
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_exports.py $<TARGET_FILE:quendrel>)

enable_language(C)
add_executable(quendrel_caller callers/caller.c callers/library_loader_windows.c)
target_include_directories(quendrel_caller PRIVATE ${PROJECT_SOURCE_DIR}/quendrel/include)
target_link_libraries(quendrel_caller PRIVATE Threads::Threads)
set_target_properties(quendrel_caller PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
add_dependencies(quendrel_caller quendrel)
add_test(NAME quendrel.windows.c_caller
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/callers/run_callers.py --library $<TARGET_FILE:quendrel>
          -- ${PROJECT_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:quendrel_caller>)

set_tests_properties(quendrel.windows.unit quendrel.windows.exports quendrel.windows.c_caller
  PROPERTIES LABELS windows TIMEOUT 600)
