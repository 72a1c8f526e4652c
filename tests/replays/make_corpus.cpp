// Makes the recordings of tests/replays/ on the simulated host, each from a
// script of keys and clicks:
//   make_replay_corpus PROGRAM_FILE FOLDER
// Run it when a recording should change (then refresh the digests: see
// docs/replay.md); the suite only replays what is committed.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_loop.hpp"
#include "host/replay/recording_host.hpp"
#include "host/sim/sim_host.hpp"
#include "platform/machine.hpp"

namespace {

constexpr int kFanfareOnlyHz = 250;  // no other sound has this note

struct Recorded {
  std::string text;
  bool fanfare = false;
};

Recorded Record(sim::SimHostOptions options) {
  sim::SimHost inner(options);
  Recorded recorded;
  host::replay::RecordingHost recorder(
      inner, "3.1", [&recorded](std::string_view line) { recorded.text += line; });
  pc::RunProgram(recorder, {}, &palominka::ProgramMain);
  for (const sim::ToneEdge& edge : inner.tones())
    if (edge.frequency_hz == kFanfareOnlyHz) recorded.fanfare = true;
  return recorded;
}

void Save(const std::string& folder, const std::string& name, const Recorded& recorded) {
  std::ofstream(folder + "/" + name, std::ios::binary) << recorded.text;
  std::printf("%s: %zu bytes%s\n", name.c_str(), recorded.text.size(),
              recorded.fanfare ? ", with the fanfare" : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_replay_corpus PROGRAM_FILE FOLDER\n");
    return 64;
  }
  const std::string program = argv[1];
  const std::string folder = argv[2];

  {  // The title screen: sound off and on, faster and slower, then ESC there.
    sim::SimHostOptions options;
    options.program_path = program;
    options.start_time = {9, 0, 0, 0};
    options.script.Press(1500, host::Key::kF4)
        .Press(1800, host::Key::kUp)
        .Press(2100, host::Key::kDown)
        .Key(2400, '>')
        .Key(2600, 'H')
        .Key(2800, 'P')
        .Press(3200, host::Key::kF4)
        .Key(4000, 27);
    Save(folder, "title_screen.rec", Record(options));
  }
  {  // A game of six stops with pairs, a triple and its fanfare and three
     // different faces, by keys and clicks; play again; ESC while the reels spin.
    Recorded found;
    for (int second = 0; second < 600 && !found.fanfare; ++second) {
      sim::SimHostOptions options;
      options.program_path = program;
      options.arguments = {"/b6"};
      options.start_time = {14, second / 60, second % 60, 250};
      options.script.Click(2000).Key(3000, ' ');
      std::int64_t at = 4500;
      for (int stop = 0; stop < 6; ++stop, at += 1700) {
        if (stop % 2 == 0)
          options.script.Key(at, ' ');
        else
          options.script.Click(at);
      }
      options.script.Key(at + 6000, 'a');  // the question: play again
      options.script.Key(at + 7500, ' ');  // the first wait: start
      options.script.Key(at + 9000, 27);   // ESC while the reels spin
      options.script.Key(at + 12000, 27);  // (in case it ended sooner)
      found = Record(options);
    }
    Save(folder, "six_stops.rec", found);
  }
  {  // palom.dat with its own prizes, POK= and DEL=: out of attempts, then N.
    char dir[] = "/tmp/palominka-corpus-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return 1;
    const std::string own = std::string(dir) + "/palominka";
    std::filesystem::copy_file(program, own);
    std::ofstream(std::string(dir) + "/palom.dat")
        << "; a ladder of its own\r\nPrva\r\n1\r\nDruha\r\n3\r\nTretia\r\n6\r\nStvrta\r\n12\r\n"
           "Piata\r\n20\r\nSiesta\r\n40\r\nSiedma\r\n80\r\nPOK=3\r\nDEL=60\r\n";
    sim::SimHostOptions options;
    options.program_path = own;
    options.arguments = {"/u"};
    options.start_time = {18, 30, 0, 0};
    options.script.Key(1000, ' ').Key(2500, ' ').Key(4500, ' ').Key(6500, ' ').Key(12000, 'N');
    options.script.Key(20000, 27);
    Save(folder, "palom_dat.rec", Record(options));
    std::filesystem::remove_all(dir);
  }
  {  // No sound (/s), no title (/u): ESC at the first wait of a game.
    sim::SimHostOptions options;
    options.program_path = program;
    options.arguments = {"/s", "/u", "/b3"};
    options.start_time = {7, 15, 30, 500};
    options.script.Key(1000, 27);
    Save(folder, "sound_off.rec", Record(options));
  }
  return 0;
}
