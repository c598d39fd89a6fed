#pragma once
// The few console messages of the board code (unknown piece letters, repaired
// castling rights, impossible moves given to make/unmake) go through one sink,
// so the host can route them with the rest of its console output.
#include <string>

namespace velmora {

using MessageSink = void (*)(const std::string& text);

// Installs the sink; nullptr restores the default, which writes to stdout.
void set_message_sink(MessageSink sink);

// Hands the text, as is (newlines included), to the current sink.
void report(const std::string& text);

}  // namespace velmora
