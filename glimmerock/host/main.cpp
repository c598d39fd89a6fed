#include "host/host.h"

int main() {
  glimmerock::start_up();
  glimmerock::run_host();
}
