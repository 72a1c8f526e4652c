#pragma once
// A host with a virtual clock, for tests: time jumps instead of passing, input
// comes from a script of timed events, and every tone edge, every line of output
// and the exit code are kept for the test to check.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace sim {

struct ToneEdge {
  std::int64_t at_ms;
  int frequency_hz;  // 0: the speaker went silent
  bool operator==(const ToneEdge&) const = default;
};

// Timed input, and callbacks that look at the machine at given moments.
class Script {
 public:
  // The key that gives `character`: Enter (13), ESC (27), Backspace (8), Tab
  // (9) and Ctrl+letter (1..26) as keys, anything else as typed text.
  Script& Key(std::int64_t at_ms, char character);
  Script& Keys(std::int64_t at_ms, std::string_view characters);  // all at once
  Script& Press(std::int64_t at_ms, host::Key key, std::uint8_t modifiers = 0);
  Script& Event(std::int64_t at_ms, const host::InputEvent& event);
  Script& Buttons(std::int64_t at_ms, std::uint8_t bits);
  // Presses `button` at `at_ms` and lets go `hold_ms` later.
  Script& Click(std::int64_t at_ms, std::uint8_t button = host::kLeftButton, int hold_ms = 30);
  Script& Quit(std::int64_t at_ms);
  // Runs `callback` when the program's time first reaches `at_ms`.
  Script& At(std::int64_t at_ms, std::function<void()> callback);

  struct Entry {
    std::int64_t at_ms;
    std::int64_t order;
    bool is_callback;
    host::InputEvent event;
    std::function<void()> callback;
  };
  std::vector<Entry> TakeSorted();

 private:
  std::vector<Entry> entries_;
};

// What the simulated host offers and what comes in through it.
struct SimHostOptions {
  std::vector<std::string> arguments;
  Script script;
  std::string program_path;
  bool mouse = true;
  bool display = true;  // whether there is a display to draw on
  bool graphics_open_fails = false;
  bool line_output_seen = true;  // false: a window and no terminal to read
  host::TimeOfDay start_time{12, 0, 0, 0};
  std::int64_t time_limit_ms = 4 * 3600 * 1000;
  host::Files* files = nullptr;  // the real file system when null
  std::string user_config_home;  // none unless a test names one
  // Called with every screen presented, as the machine hands it over.
  std::function<void(const host::ScreenView&)> on_present;
};

// Thrown when the program is still running at the time limit.
struct TimeLimitExceeded : std::runtime_error {
  TimeLimitExceeded() : std::runtime_error("simulated program ran past its time limit") {}
};

class SimHost : public host::Host {
 public:
  explicit SimHost(SimHostOptions& options);
  ~SimHost() override;

  std::int64_t NowMs() override { return now_ms_; }
  void SleepUntil(std::int64_t deadline_ms) override;
  void WaitForEvent(int max_ms) override;
  host::TimeOfDay LocalTime() override;
  void Pump(std::vector<host::InputEvent>& events) override;
  bool HasMouse() override { return options_.mouse; }
  bool HasDisplay() override { return options_.display; }
  bool OpenGraphics() override;
  void CloseGraphics() override { graphics_open_ = false; }
  bool Present(const host::ScreenView& screen) override;
  bool LineOutputSeen() override { return options_.line_output_seen; }
  void WriteLineOutput(std::string_view cp437_bytes) override { line_output_ += cp437_bytes; }
  void WriteErrorOutput(std::string_view text) override { error_output_ += text; }
  void Tone(std::int64_t at_ms, base::SpeakerTone tone) override;
  std::string ProgramPath() override { return options_.program_path; }
  const std::vector<std::string>& Arguments() override { return options_.arguments; }
  host::Files& files() override { return *files_; }
  std::string UserConfigHome() override { return options_.user_config_home; }

  const std::vector<ToneEdge>& tones() const { return tones_; }
  const std::string& line_output() const { return line_output_; }
  const std::string& error_output() const { return error_output_; }
  int presents() const { return presents_; }
  // How often the program blocked in the host (sleeps and waits for input):
  // the wake-ups a real host would have.
  int blocks() const { return blocks_; }
  bool graphics_open() const { return graphics_open_; }

 private:
  void AdvanceTo(std::int64_t target_ms);
  std::int64_t NextEntryTime() const;

  SimHostOptions& options_;
  std::unique_ptr<host::Files> own_files_;
  host::Files* files_;
  std::vector<Script::Entry> script_;
  std::size_t next_entry_ = 0;
  std::vector<host::InputEvent> pending_;
  std::int64_t now_ms_ = 0;
  std::vector<ToneEdge> tones_;
  std::string line_output_;
  std::string error_output_;
  int presents_ = 0;
  int blocks_ = 0;
  bool graphics_open_ = false;
};

}  // namespace sim
