#pragma once
// Process signals: an interrupt (Ctrl-C, or a GUI's SIGINT) is ignored, a
// termination request is turned into a flag that the console reports as the
// end of input, so the program leaves the same way as after "quit".

namespace velmora {

void install_signal_handlers();
bool termination_requested();

}  // namespace velmora
