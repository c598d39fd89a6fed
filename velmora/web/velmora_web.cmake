# The browser builds, loaded by the page's engine worker:
# - velmora.js, velmora.wasm and velmora.worker.js, with threads, for a page
#   that is cross-origin isolated (shared memory);
# - velmora-one-thread.js and velmora-one-thread.wasm, without threads, for
#   any other page: the engine's threads take turns on the one thread
#   (platform/cooperative_threads_one_thread.cpp) and it searches on one.
# clang needs more evaluation steps than its default for the board tables
# that are computed at compile time.
set(VELMORA_WEB_COMPILE_OPTIONS -fconstexpr-steps=1000000000
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat.h")
set(VELMORA_WEB_LINK_OPTIONS
  -sINITIAL_MEMORY=134217728
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=2147483648
  # bench returns from main: the runtime then ends with the threads still waiting.
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,worker,node
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_velmora_input
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency,stackSave,stackAlloc,stackRestore,stringToUTF8,lengthBytesUTF8)

# With threads: main() runs on a thread of its own so that the worker's own
# thread stays free for the page's messages and for the file and output calls
# the threads hand to it. Exceptions stay off as in emscripten's default: a
# thread that cannot start ends the program, as on a machine without threads.
target_compile_options(velmora_core PUBLIC -pthread ${VELMORA_WEB_COMPILE_OPTIONS})
target_link_options(velmora PRIVATE
  -pthread
  -sPROXY_TO_PTHREAD=1
  -sPTHREAD_POOL_SIZE=4
  # Beside main: the console reader, the ticker and up to three search workers.
  -sDEFAULT_PTHREAD_STACK_SIZE=4194304
  ${VELMORA_WEB_LINK_OPTIONS})

# Without threads: the same sources compiled apart (code built for shared
# memory does not link without it). Asyncify lets a fiber give its turn away
# and the main thread pause for the page's messages in the middle of a search;
# its unwind buffer holds the search's call stack at such a pause.
get_target_property(VELMORA_CORE_SOURCES velmora_core SOURCES)
add_library(velmora_core_one_thread STATIC ${VELMORA_CORE_SOURCES} ${VELMORA_ONE_THREAD_SOURCES})
target_include_directories(velmora_core_one_thread PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(velmora_core_one_thread PUBLIC VELMORA_VERSION="${PROJECT_VERSION}" VELMORA_ONE_THREAD=1)
target_compile_options(velmora_core_one_thread PUBLIC ${VELMORA_WEB_COMPILE_OPTIONS})
add_executable(velmora-one-thread host/main.cpp)
target_link_libraries(velmora-one-thread PRIVATE velmora_core_one_thread)
target_link_options(velmora-one-thread PRIVATE
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=1048576
  ${VELMORA_WEB_LINK_OPTIONS})
