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
