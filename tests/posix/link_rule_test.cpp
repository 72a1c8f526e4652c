// A palom.dat that is a symlink is followed only where the kernel's
// protected-symlinks rule would follow it, whether that rule is on or not: a
// link another user planted in a sticky, world-writable folder never makes /d
// write where it points. The owners of links and folders can only be set by
// root, so these run as root (as CI does) and are skipped otherwise.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/posix/file_replacement.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using testing_support::TempDir;

constexpr uid_t kOtherUser = 65534;  // nobody
const std::string kVictim = "keep me\r\n";

struct LinkCase {
  const char* name;
  mode_t folder_mode;
  uid_t folder_owner;
  uid_t link_owner;
  bool followed;
};

class LinkRule : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links and folders other owners";
  }
  // A folder `shared` of that mode and owner holding palom.dat -> ../victim.
  std::string Plant(const LinkCase& c) {
    const std::string folder = dir_.File("shared");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    dir_.Write("victim", kVictim);
    EXPECT_EQ(::chown(folder.c_str(), c.folder_owner, 0), 0);
    EXPECT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
    const std::string link = folder + "/palom.dat";
    std::filesystem::create_symlink("../victim", link);
    EXPECT_EQ(::lchown(link.c_str(), c.link_owner, 0), 0);
    return link;
  }
  TempDir dir_;
};

TEST_F(LinkRule, ALinkIsFollowedOnlyWhereTheKernelWouldFollowIt) {
  const uid_t me = ::geteuid();
  const LinkCase cases[] = {
      {"another user's link in a sticky world-writable folder", 01777, me, kOtherUser, false},
      {"the runner's own link there", 01777, me, me, true},
      {"the folder owner's link there", 01777, kOtherUser, kOtherUser, true},
      {"another user's link in a folder that is not sticky", 0777, me, kOtherUser, true},
      {"another user's link in a sticky folder others cannot write", 01775, me, kOtherUser, true},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = Plant(c);
    host::FileReplacement replacement;
    const int begun = replacement.Begin(link);
    if (c.followed) {
      ASSERT_EQ(begun, 0);
      ASSERT_EQ(replacement.Write("new\r\n", 5), 0);
      ASSERT_EQ(replacement.Commit(), 0);
      EXPECT_EQ(dir_.Read("victim"), "new\r\n");
    } else {
      EXPECT_EQ(begun, EACCES);
      EXPECT_TRUE(replacement.link_refused());
      EXPECT_EQ(dir_.Read("victim"), kVictim);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"shared", "victim"}));
  }
}

// Every link of a chain is held to the rule in its own folder.
TEST_F(LinkRule, APlantedLinkFurtherOnAChainIsRefusedToo) {
  const std::string planted = Plant({"", 01777, ::geteuid(), kOtherUser, false});
  const std::string own = dir_.File("palom.dat");
  std::filesystem::create_symlink(planted, own);
  host::FileReplacement replacement;
  EXPECT_EQ(replacement.Begin(own), EACCES);
  EXPECT_TRUE(replacement.link_refused());
  EXPECT_EQ(dir_.Read("victim"), kVictim);
}

TEST_F(LinkRule, DefaultFileRefusesAPlantedLinkWithError5AndALineThatSaysWhy) {
  const std::string link = Plant({"", 01777, ::geteuid(), kOtherUser, false});
  sim::SimOptions options;
  options.program_path = dir_.File("shared/palominka");
  options.arguments = {"/d"};
  const sim::SimResult result = testing_support::RunGame(std::move(options));
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_EQ(result.error_output,
            "palominka: " + link +
                " is a link that another user made in a shared folder: not followed\n"
                "Runtime error 5: File access denied: " +
                link + "\n");
  EXPECT_EQ(dir_.Read("victim"), kVictim);
}

}  // namespace
