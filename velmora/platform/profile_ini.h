#pragma once
// Keys written into an ini file that another program reads back: written with
// the system's own ini routines where it has them, so that program finds the
// file as it expects it; elsewhere through SectionIni.
#include <string>
#include <utility>
#include <vector>

namespace velmora {

using ProfileKeys = std::vector<std::pair<std::string, std::string>>;  // key, value

// Sets every key in the section, adding the file and the section as needed.
// False when a key could not be written.
bool write_profile_keys(const std::string& path, const std::string& section, const ProfileKeys& keys);

}  // namespace velmora
