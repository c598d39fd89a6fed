# The browser build: velmora.js, velmora.wasm and velmora.worker.js, loaded by
# the page's engine worker. main() runs on a thread of its own so that the
# worker's own thread stays free for the page's messages and for the file and
# output calls the threads hand to it. Exceptions stay off as in emscripten's
# default: a thread that cannot start ends the program, as on a machine
# without threads.
# clang needs more evaluation steps than its default for the board tables
# that are computed at compile time.
target_compile_options(velmora_core PUBLIC -pthread -fconstexpr-steps=1000000000
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat.h")
target_link_options(velmora PRIVATE
  -pthread
  -sPROXY_TO_PTHREAD=1
  -sPTHREAD_POOL_SIZE=4
  # Beside main: the console reader, the ticker and up to three search workers.
  -sDEFAULT_PTHREAD_STACK_SIZE=4194304
  -sINITIAL_MEMORY=134217728
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=2147483648
  # bench returns from main: the runtime then ends with the threads still waiting.
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,worker,node
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_velmora_input
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,addRunDependency,removeRunDependency)
