# The Windows build's tests, run under the compatibility layer.
file(GLOB MARROWQUILLEN_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/*.cpp)
list(FILTER MARROWQUILLEN_UNIT_TESTS EXCLUDE REGEX ".*_posix_test\\.cpp$")
add_executable(marrowquillen_tests ${MARROWQUILLEN_UNIT_TESTS})
target_link_libraries(marrowquillen_tests PRIVATE marrowquillen_core GTest::gtest GTest::gtest_main)
target_compile_definitions(marrowquillen_tests PRIVATE MQ_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
# One run of the whole executable: listing the tests under wine is slow.
add_test(NAME marrowquillen.windows.unit COMMAND marrowquillen_tests)
set_tests_properties(marrowquillen.windows.unit PROPERTIES LABELS windows TIMEOUT 900)
