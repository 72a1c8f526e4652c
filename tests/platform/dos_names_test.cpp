// Which directory entry a DOS file name stands for.

#include "platform/dos_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DosNames, AreTheSameWhateverTheCaseOfAsciiLetters) {
  EXPECT_TRUE(pc::SameDosName("palom.dat", "PALOM.DAT"));
  EXPECT_TRUE(pc::SameDosName("Palom.Dat", "pALOM.dAT"));
  EXPECT_TRUE(pc::SameDosName("", ""));
  EXPECT_FALSE(pc::SameDosName("palom.dat", "palom.da"));
  EXPECT_FALSE(pc::SameDosName("palom.dat", "palom.dat "));
  EXPECT_FALSE(pc::SameDosName("[", "{"));  // 0x5B and 0x7B: not a pair of letters
  EXPECT_FALSE(pc::SameDosName("@", "`"));
  EXPECT_FALSE(pc::SameDosName("\xC3\xA9", "\xC3\x89"));  // é and É: bytes beyond ASCII are exact
}

TEST(DosNames, ChooseTheExactEntryFirstThenTheFirstInByteOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    const char* chosen;
  };
  const Case cases[] = {
      {"palom.dat", {}, "palom.dat"},
      {"palom.dat", {"palominka", "palom.da"}, "palom.dat"},
      {"palom.dat", {"PALOM.DAT"}, "PALOM.DAT"},
      {"palom.dat", {"x", "Palom.Dat", "y"}, "Palom.Dat"},
      {"palom.dat", {"Palom.Dat", "palom.dat", "PALOM.DAT"}, "palom.dat"},
      {"palom.dat", {"pALOM.DAT", "Palom.Dat", "PALOM.DAT"}, "PALOM.DAT"},
      {"palom.dat", {"pALOM.DAT", "Palom.Dat"}, "Palom.Dat"},
      {"PALOM.DAT", {"palom.dat", "PALOM.DAT"}, "PALOM.DAT"},
      {"PALOM.DAT", {"palom.dat", "Palom.dat"}, "Palom.dat"},
  };
  for (const Case& c : cases) {
    std::string label = c.name;
    for (const std::string& e : c.entries) label += " " + e;
    EXPECT_EQ(pc::ChooseDosEntry(c.name, c.entries), c.chosen) << label;
    // The choice does not depend on the order the directory lists them in.
    std::vector<std::string> reversed(c.entries.rbegin(), c.entries.rend());
    EXPECT_EQ(pc::ChooseDosEntry(c.name, reversed), c.chosen) << label;
  }
}

}  // namespace
