// Every recording of the corpus, replayed on the simulated host, shows the
// pictures and plays the sound whose digests are committed beside it
// (NAME.rec, NAME.digests). A change to the game or to the pictures of a
// screen that alters a pixel, a text cell or a sample fails here; after a
// change meant to do so, PALOMINKA_UPDATE_DIGESTS=1 writes the digests anew.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/replay_run.hpp"
#include "host/replay/export_host.hpp"
#include "support/run_game.hpp"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Hex(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// What a replay showed and played, one line a picture, then the sound and the end.
std::string Digests(const app::ExportResult& result) {
  std::string text;
  for (const host::replay::ExportedFrame& frame : result.frames)
    text += "picture " + std::to_string(frame.at_ms) + " " + (frame.text ? "text " : "graphics ") +
            Hex(frame.digest) + "\n";
  const std::vector<std::int16_t> sound =
      host::replay::SpeakerSamples(result.tones, result.end_ms + 100);
  text += "sound " + std::to_string(result.tones.size()) + " edges " +
          Hex(host::replay::Fnv1a(sound.data(), sound.size() * sizeof sound[0])) + "\n";
  text +=
      "end " + std::to_string(result.end_ms) + " exit " + std::to_string(result.exit_code) + "\n";
  return text;
}

TEST(ReplayCorpus, EveryRecordingGivesItsDigests) {
  const bool update = std::getenv("PALOMINKA_UPDATE_DIGESTS") != nullptr;
  int recordings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PALOMINKA_REPLAYS)) {
    if (entry.path().extension() != ".rec") continue;
    ++recordings;
    SCOPED_TRACE(entry.path().filename().string());
    const host::replay::ParseResult parsed = host::replay::ParseRecording(ReadFile(entry.path()));
    ASSERT_TRUE(parsed.recording) << parsed.error;
    const app::ExportResult result =
        app::ExportRecording(*parsed.recording, testing_support::DefaultProgramPath(), nullptr);
    EXPECT_EQ(result.failure, "");
    std::filesystem::path digests_path = entry.path();
    digests_path.replace_extension(".digests");
    const std::string digests = Digests(result);
    if (update) std::ofstream(digests_path, std::ios::binary) << digests;
    EXPECT_EQ(digests, ReadFile(digests_path));
  }
  EXPECT_GE(recordings, 4);
}

}  // namespace
