#include "platform/profile_ini.h"

#include "platform/section_ini.h"

namespace velmora {

bool write_profile_keys(const std::string& path, const std::string& section, const ProfileKeys& keys) {
  SectionIni ini(path);
  bool set = true;
  for (const auto& [key, value] : keys) set = ini.Set(section, key, value) && set;
  // One rewrite for all the keys: a reader sees all of them or none.
  return ini.Save() && set;
}

}  // namespace velmora
