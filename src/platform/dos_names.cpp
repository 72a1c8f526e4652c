/*
 * Finds the existing directory entry that a DOS name means. The path is split at its last slash,
 * the host lists that directory, and the entry is chosen by comparing names without regard to
 * ASCII case. Directory names in the path are kept as given.
 */
#include "platform/dos_names.hpp"

#include <algorithm>

#include "platform/dos_files.hpp"
#include "platform/pc.hpp"

namespace pc {
namespace {

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool SameDosName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

std::string ChooseDosEntry(std::string_view name, const std::vector<std::string>& entries) {
  const std::string* chosen = nullptr;
  for (const std::string& entry : entries) {
    // An exact match wins even when a match by case alone came earlier in the list.
    if (entry == name) return entry;
    if (SameDosName(entry, name) && (chosen == nullptr || entry < *chosen)) chosen = &entry;
  }
  return chosen != nullptr ? *chosen : std::string(name);
}

std::string FindDosPath(const std::string& path) {
  const std::size_t separator = path.rfind('/');
  // For "saves/palom.dat" this is 6, so the directory part keeps its slash.
  const std::size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  const std::string name = path.substr(name_start);
  if (name.empty()) return path;
  const std::string directory = path.substr(0, name_start);
  return directory + ChooseDosEntry(name, Files().EntryNames(directory));
}

}  // namespace pc
