#pragma once
// Ini files with sections ("[Name]" lines followed by "KEY=value" lines), as
// the test batteries and the diagram analysis file use them. Reads are
// forgiving: lines that are neither a section nor a key are kept and skipped.
// Every change rewrites the whole file through a temporary file and a rename.
#include <string>
#include <vector>

namespace velmora {

class SectionIni {
 public:
  // Reads the file; a missing or unreadable file reads as empty.
  explicit SectionIni(std::string path);

  const std::string& path() const { return path_; }
  // Section names in file order (each once, as first written).
  std::vector<std::string> Sections() const;
  // The trimmed value of the first "key=" line of the section, else `fallback`.
  // Section names and keys are compared as written (case-sensitive).
  std::string Read(const std::string& section, const std::string& key, const std::string& fallback) const;
  // Sets the key in memory: replaces its first line in the section, or adds
  // it at the section's end, adding the section at the file's end when needed.
  // False when the key or value would break the line structure.
  bool Set(const std::string& section, const std::string& key, const std::string& value);
  // Writes the whole file; false, with the file as it was, when that fails.
  bool Save() const;

 private:
  // Index of the section's header line, -1 when absent.
  int HeaderLine(const std::string& section) const;
  // One past the last line of the section starting at `header`.
  std::size_t SectionEnd(int header) const;

  std::string path_;
  std::vector<std::string> lines_;
};

}  // namespace velmora
