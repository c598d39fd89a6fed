#pragma once
// Questions about names in the file system and the few changes to it that
// are not a file's content: folders, reserved scratch names, removal.
#include <string>

namespace velmora {

// Something (a file, a folder, a device) exists under the name.
bool file_exists(const std::string& path);

// Makes one folder; true when it exists afterwards, made now or before.
bool make_folder(const std::string& path);

// The same file under two names (or the same name twice).
bool same_file(const std::string& a, const std::string& b);

// Creates a new empty file whose name starts with `prefix` and is used by no
// other file; its name, or empty when none could be made.
std::string create_unique_file(const std::string& prefix);

bool remove_file(const std::string& path);

}  // namespace velmora
