#pragma once
// DOS file names: DOS did not tell the case of a name's letters apart, so a
// palom.dat copied from a DOS disk as PALOM.DAT is the same file. The file
// services find the entry a name means before they open or replace it.

#include <string>
#include <string_view>
#include <vector>

namespace pc {

// True when the two names differ at most in the case of ASCII letters.
bool SameDosName(std::string_view a, std::string_view b);

// The entry among `entries` that the DOS name `name` stands for: `name` itself
// when it is there; otherwise, of the entries that differ from it only in case,
// the first in byte order (capitals before small letters, so PALOM.DAT before
// Palom.Dat before pALOM.DAT); `name` when none does.
std::string ChooseDosEntry(std::string_view name, const std::vector<std::string>& entries);

// `path` with its last component replaced by the entry of its directory that
// the component names as DOS would see it (ChooseDosEntry); `path` itself when
// the directory holds no such entry or cannot be read. Every open, create and
// size lookup of a DOS file goes through this.
std::string FindDosPath(const std::string& path);

}  // namespace pc
