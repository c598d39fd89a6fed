#pragma once
// In the browser build without threads (a page that is not cross-origin
// isolated) the engine's threads take turns on the one thread there is: each
// gives the turn away where it would block, and a long computation gives it
// away through let_other_threads_run(), which the input poll calls. Everywhere
// else the threads are real and the call costs nothing.

namespace velmora {

#ifdef VELMORA_ONE_THREAD
// Now and then (every few milliseconds) lets the other threads and the page's
// messages in; cheap the rest of the time.
void let_other_threads_run();
#else
inline void let_other_threads_run() {}
#endif

}  // namespace velmora
