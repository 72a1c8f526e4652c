#pragma once
// The simulated host of an export: every distinct picture the program shows
// becomes a PNG named by its program time, the speaker's edges become a WAV of
// the same band-limited wave the real speaker plays, and an index lists each
// picture with what changed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/common/screen_render.hpp"
#include "host/sim/sim_host.hpp"

namespace host::replay {

struct ExportedFrame {
  std::int64_t at_ms = 0;
  std::string file;          // frame-000001500.png, text-000000000.png
  bool text = false;         // a text screen (640 x 400) rather than graphics (640 x 480)
  common::Region changed;    // against the picture before it (all of it for the first)
  std::uint64_t digest = 0;  // FNV-1a of the picture's 32-bit pixels
  bool operator==(const ExportedFrame&) const = default;
};

// FNV-1a over bytes, continuing from `hash` (the digests of pictures and sound).
std::uint64_t Fnv1a(const void* bytes, std::size_t count,
                    std::uint64_t hash = 0xcbf29ce484222325ull);

class ExportHost : public sim::SimHost {
 public:
  // `write` stores a file of the export; without one, pictures are only
  // listed with their digests.
  using FileWriter = std::function<bool(const std::string& name, const std::string& bytes)>;
  ExportHost(sim::SimHostOptions& options, FileWriter write);

  // `now` gives the program time (the replay's clock).
  void SetClock(std::function<std::int64_t()> now) { now_ = std::move(now); }
  bool Present(const ScreenView& screen) override;
  void Finish(const ScreenView& last_text_screen, bool text_screen_used) override;
  // The text screen the program left when it ended, as UTF-8 lines (code page
  // 437 as Unicode, blanks as spaces, trailing blanks and blank rows dropped),
  // as a terminal keeps it: empty when it never took the whole screen.
  const std::string& final_text() const { return final_text_; }

  const std::vector<ExportedFrame>& frames() const { return frames_; }
  bool write_failed() const { return write_failed_; }
  // The index: one line a picture, "time_ms<TAB>file<TAB>x,y,w,h changed".
  std::string IndexText() const;

 private:
  FileWriter write_;
  std::function<std::int64_t()> now_;
  std::vector<std::uint32_t> last_;
  bool last_text_ = false;
  std::vector<ExportedFrame> frames_;
  bool write_failed_ = false;
  std::string final_text_;
};

// The whole sound of `edges` (program times in ms) as a 48 kHz mono 16-bit
// WAV file, through the speaker's band-limited square wave, `end_ms` long.
std::string SpeakerWav(const std::vector<sim::ToneEdge>& edges, std::int64_t end_ms);

// The samples alone (for checking them).
std::vector<std::int16_t> SpeakerSamples(const std::vector<sim::ToneEdge>& edges,
                                         std::int64_t end_ms);

}  // namespace host::replay
