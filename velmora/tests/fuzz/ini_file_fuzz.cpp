// The ini file: the input is the whole of "Velmora.ini", read as at start-up
// (which appends the missing keys) and then changed by a command.
#include "fuzz_support.h"
#include "host/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::enter_scratch_folder();
  velmora::fuzz::write_file("Velmora.ini", data, size);
  const velmora::Settings ini;
  velmora::read_startup_settings(ini);
  ini.WriteSetting("noise", "3");
  ini.ReadSetting("TBPATH", "");
  ini.ReadSetting("COMMAND_LINE", "");
  return 0;
}
