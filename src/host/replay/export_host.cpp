/*
 * Turns the screens and speaker edges of a run into pictures, an index and sound. Present renders
 * each screen, passes over one equal to the last kept, and otherwise records an ExportedFrame and
 * hands the PNG to the writer; IndexText later lists those records. Finish keeps the closing text
 * screen as UTF-8. SpeakerSamples and SpeakerWav share one renderer, so both give the same
 * samples.
 */
#include "host/replay/export_host.hpp"

#include <algorithm>
#include <cstdio>

#include "base/cp437.hpp"
#include "base/utf8.hpp"
#include "host/common/square_wave.hpp"
#include "host/png/png_encoder.hpp"

namespace host::replay {

namespace {

// Puts the low byte first: 0x1234 in 2 bytes goes out as 34 12.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// `hash` is the starting state, so passing one call's result to the next hashes several blocks as
// if they were one.
std::uint64_t Fnv1a(const void* bytes, std::size_t count, std::uint64_t hash) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < count; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
  return hash;
}

ExportHost::ExportHost(sim::SimHostOptions& options, FileWriter write)
    : SimHost(options), write_(std::move(write)) {}

bool ExportHost::Present(const ScreenView& screen) {
  SimHost::Present(screen);
  const bool text = screen.mode == ScreenView::Mode::kText;
  const int height = text ? common::kTextModeHeight : kFrameHeight;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kFrameWidth) * height);
  if (text) {
    // Steady, as a still picture of the screen: the cursor and blinking cells lit.
    common::RenderText(screen, base::BlinkPhase{}, picture.data(), kFrameWidth);
  } else {
    common::RenderGraphics(screen.pixels, screen.palette, picture.data(), kFrameWidth);
  }
  ExportedFrame frame;
  frame.at_ms = now_ ? now_() : NowMs();
  frame.text = text;
  // Pictures are compared only within one mode. The first picture, and the first after a change of
  // mode, counts as changed all over.
  if (!last_.empty() && last_text_ == text) {
    frame.changed = common::ChangedRegion(last_.data(), picture.data(), kFrameWidth, height);
    if (frame.changed.empty()) return true;
  } else {
    frame.changed = {0, 0, kFrameWidth, height};
  }
  char name[48];
  // Padding to nine digits lets names with the same prefix sort by time: 1500 ms gives
  // frame-000001500.
  std::snprintf(name, sizeof name, "%s-%09lld", text ? "text" : "frame",
                static_cast<long long>(frame.at_ms));
  frame.file = name;
  // Two pictures at one program time keep both.
  int same = 1;
  // Walks back from the newest frame and stops at the first with another time. A second picture at
  // 1500 ms gets "-2" before its suffix.
  for (auto it = frames_.rbegin(); it != frames_.rend() && it->at_ms == frame.at_ms; ++it) ++same;
  if (same > 1) frame.file += "-" + std::to_string(same);
  frame.file += ".png";
  // Taken over the rendered pixels, not the PNG bytes, so the way the picture is encoded does not
  // affect it.
  frame.digest = Fnv1a(picture.data(), picture.size() * sizeof picture[0]);
  if (write_) {
    // Graphics straight from the palette indexes: the same picture, encoded
    // without looking for its colours.
    const std::string png =
        text ? png::EncodeArgb(kFrameWidth, height, picture.data())
             : png::EncodeIndexed(kFrameWidth, height, screen.pixels,
                                  std::vector<Rgb>(screen.palette.begin(), screen.palette.end()));
    // A failed write is only noted: the frame still enters the list and the run goes on.
    if (!write_(frame.file, png)) write_failed_ = true;
  }
  frames_.push_back(frame);
  last_ = std::move(picture);
  last_text_ = text;
  return true;
}

void ExportHost::Finish(const ScreenView& final_text_screen, bool text_screen_used) {
  SimHost::Finish(final_text_screen, text_screen_used);
  final_text_.clear();
  if (!text_screen_used) return;
  std::string kept;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      const std::uint8_t c = final_text_screen.cells[row * kTextColumns + column].character;
      // Codes 0 and 255 show as blanks in code page 437; as plain spaces they can be trimmed at
      // the end of the line.
      if (c == 0 || c == ' ' || c == 255)
        line += ' ';
      else
        base::AppendUtf8(base::Cp437ToUnicode(c), line);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    kept += line + "\n";
    // Taking `kept` over only at a row with text drops the blank rows at the bottom but keeps
    // those in between: "A", blank, "B", blank gives "A\n\nB\n".
    if (!line.empty()) final_text_ = kept;
  }
}

std::string ExportHost::IndexText() const {
  std::string text = "# time_ms\tfile\tchanged x,y,w,h\n";
  for (const ExportedFrame& f : frames_) {
    text += std::to_string(f.at_ms) + "\t" + f.file + "\t" + std::to_string(f.changed.x) + "," +
            std::to_string(f.changed.y) + "," + std::to_string(f.changed.w) + "," +
            std::to_string(f.changed.h) + "\n";
  }
  return text;
}

namespace {

// Renders the speaker a millisecond at a time, with the clock exactly where
// the samples are (an edge at t ms lands on sample 48 t), handing each
// millisecond's samples to `take`.
template <typename Take>
void RenderSpeaker(const std::vector<sim::ToneEdge>& edges, std::int64_t end_ms, Take take) {
  common::SquareWave::Options options;
  options.latency_ms = 0;
  common::SquareWave wave(options);
  std::int16_t block[common::kFramesPerMs];
  std::size_t next_edge = 0;
  for (std::int64_t ms = 0; ms < end_ms; ++ms) {
    // The edges must be in time order, since one that is early but listed late waits behind those
    // before it. Edges at or after `end_ms` are never added.
    while (next_edge < edges.size() && edges[next_edge].at_ms <= ms) {
      wave.AddEdge(edges[next_edge].at_ms, edges[next_edge].frequency_hz);
      ++next_edge;
    }
    wave.Render(block, common::kFramesPerMs, ms * 1000);
    take(block);
  }
}

}  // namespace

std::vector<std::int16_t> SpeakerSamples(const std::vector<sim::ToneEdge>& edges,
                                         std::int64_t end_ms) {
  std::vector<std::int16_t> samples;
  // A negative `end_ms` counts as 0; cast to an unsigned size it would ask for a huge reserve.
  samples.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, end_ms)) *
                  common::kFramesPerMs);
  RenderSpeaker(edges, end_ms, [&samples](const std::int16_t* block) {
    samples.insert(samples.end(), block, block + common::kFramesPerMs);
  });
  return samples;
}

std::string SpeakerWav(const std::vector<sim::ToneEdge>& edges, std::int64_t end_ms) {
  // One channel at two bytes a sample: 48 samples a millisecond make 96 bytes, so one second takes
  // 96000.
  const auto data_bytes =
      static_cast<std::uint32_t>(std::max<std::int64_t>(0, end_ms) * common::kFramesPerMs * 2);
  std::string wav = "RIFF";
  wav.reserve(44 + data_bytes);
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  PutLe(wav, 36 + data_bytes, 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // mono
  PutLe(wav, common::kSampleRateHz, 4);
  // Bytes per second, then below it bytes per sample frame and bits per sample; these three must
  // change together with the sample format.
  PutLe(wav, common::kSampleRateHz * 2, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, data_bytes, 4);
  RenderSpeaker(edges, end_ms, [&wav](const std::int16_t* block) {
    // The cast to unsigned keeps the two's complement bits, so -1 goes out as FF FF.
    for (int i = 0; i < common::kFramesPerMs; ++i)
      PutLe(wav, static_cast<std::uint16_t>(block[i]), 2);
  });
  return wav;
}

}  // namespace host::replay
