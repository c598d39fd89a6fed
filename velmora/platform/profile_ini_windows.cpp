#include "platform/profile_ini.h"

#include <windows.h>

namespace velmora {

bool write_profile_keys(const std::string& path, const std::string& section, const ProfileKeys& keys) {
  // A bare file name would be looked for in the Windows folder.
  const std::string file = path.find_first_of("/\\:") == std::string::npos ? ".\\" + path : path;
  bool written = true;
  for (const auto& [key, value] : keys) {
    written = WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) && written;
  }
  return written;
}

}  // namespace velmora
