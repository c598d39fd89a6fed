#include "host/engine.h"

namespace {

// Built before main() runs and never destroyed: the program ends through
// Engine::Quit while the reader and ticker threads still run.
velmora::Engine& engine = *new velmora::Engine;

}  // namespace

int main(int argc, char** argv) { return engine.Run(argc, argv); }
