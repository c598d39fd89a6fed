# Cross-compiles the four programs for 32-bit Windows with Debian's MinGW-w64
# compiler.
set(MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# The processors 32-bit Windows ran on in its day: SSE2 (Pentium 4, Athlon 64)
# and nothing later, so no POPCNT and no SSE3/SSE4. Floating point in the SSE
# registers, as on 64-bit, rather than the x87 stack with its extended
# precision: the searches then count the same nodes on both. Every build
# type, not only the optimised one.
set(CHESS_PROCESSOR_BASELINE -march=pentium4 -mtune=generic -mfpmath=sse)
set(CMAKE_C_FLAGS_INIT "-march=pentium4 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-march=pentium4 -mfpmath=sse")

# They may use the upper half of the 4 GB address space that 64-bit Windows
# (or a /3GB boot) gives a 32-bit program.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")

# No emulator: these machines run no 32-bit code (README, Windows). The
# build makes the programs only; scripts/check-win32 inspects them.
