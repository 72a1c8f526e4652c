/*
 * Runs a program against a clock that moves only through AdvanceTo, which sleeping, waiting and
 * pumping all call. On the way to its target it takes the script's entries in time order, running
 * callbacks at once and queueing input until Pump hands it over. The constructor takes the script
 * out of the options but keeps a reference to them, so the options must outlive the host.
 */
#include "host/sim/sim_host.hpp"

#include <algorithm>

#include "base/cp437.hpp"
#include "host/posix/posix_files.hpp"

namespace sim {

namespace {

// The key a player presses for a character: Enter, ESC, Backspace, Tab and the
// Ctrl+letter codes are keys; everything else is typed text.
host::InputEvent EventForCharacter(std::uint8_t c) {
  switch (c) {
    case 13:
      return host::InputEvent::Press(host::Key::kEnter);
    case 27:
      return host::InputEvent::Press(host::Key::kEscape);
    case 8:
      return host::InputEvent::Press(host::Key::kBackspace);
    case 9:
      return host::InputEvent::Press(host::Key::kTab);
    default:
      break;
  }
  // Code 3 becomes kA + 2 with Ctrl, which is Ctrl+C; this needs the letter keys to be consecutive
  // in host::Key.
  if (c >= 1 && c <= 26)
    return host::InputEvent::Press(
        static_cast<host::Key>(static_cast<int>(host::Key::kA) + (c - 1)), host::modifier::kCtrl);
  return host::InputEvent::Text(base::Cp437ToUnicode(c));
}

}  // namespace

Script& Script::Key(std::int64_t at_ms, char character) {
  return Event(at_ms, EventForCharacter(static_cast<std::uint8_t>(character)));
}

Script& Script::Keys(std::int64_t at_ms, std::string_view characters) {
  for (char c : characters) Key(at_ms, c);
  return *this;
}

Script& Script::Press(std::int64_t at_ms, host::Key key, std::uint8_t modifiers) {
  return Event(at_ms, host::InputEvent::Press(key, modifiers));
}

Script& Script::Event(std::int64_t at_ms, const host::InputEvent& event) {
  entries_.push_back({at_ms, static_cast<std::int64_t>(entries_.size()), false, event, {}});
  return *this;
}

Script& Script::Buttons(std::int64_t at_ms, std::uint8_t bits) {
  return Event(at_ms, host::InputEvent::Buttons(bits));
}

Script& Script::Click(std::int64_t at_ms, std::uint8_t button, int hold_ms) {
  Buttons(at_ms, button);
  // The release is an entry of its own with no button bits: a click at 100 with the default hold
  // ends at 130.
  return Buttons(at_ms + hold_ms, 0);
}

Script& Script::Quit(std::int64_t at_ms) {
  return Event(at_ms, host::InputEvent::Quit());
}

Script& Script::At(std::int64_t at_ms, std::function<void()> callback) {
  entries_.push_back(
      {at_ms, static_cast<std::int64_t>(entries_.size()), true, {}, std::move(callback)});
  return *this;
}

std::vector<Script::Entry> Script::TakeSorted() {
  std::vector<Entry> sorted = std::move(entries_);
  entries_.clear();
  // Stability matters: Keys gives all its characters one time, and they must stay in the order
  // they were added.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry& a, const Entry& b) { return a.at_ms < b.at_ms; });
  return sorted;
}

SimHost::SimHost(SimHostOptions& options)
    : options_(options), script_(options.script.TakeSorted()) {
  if (options_.files != nullptr) {
    files_ = options_.files;
  } else {
    own_files_ = std::make_unique<host::PosixFiles>();
    files_ = own_files_.get();
  }
  // Entries due at 0 or earlier are handled here, so their callbacks run before the constructor
  // returns.
  AdvanceTo(0);
}

SimHost::~SimHost() = default;

std::int64_t SimHost::NextEntryTime() const {
  // With no entry left, an endless wait aims at INT64_MAX and ends in TimeLimitExceeded instead of
  // hanging the test.
  return next_entry_ < script_.size() ? script_[next_entry_].at_ms : INT64_MAX;
}

void SimHost::AdvanceTo(std::int64_t target_ms) {
  // Checked before any entry is handled: a target past the limit throws without running the
  // entries that lie before it. A target exactly at the limit is allowed.
  if (target_ms > options_.time_limit_ms) throw TimeLimitExceeded();
  // Entries due by the target happen in order, each at its own time.
  while (next_entry_ < script_.size() && script_[next_entry_].at_ms <= target_ms) {
    // The index moves on before the callback runs, so a callback that advances the clock does not
    // meet its own entry again.
    Script::Entry& entry = script_[next_entry_++];
    now_ms_ = std::max(now_ms_, entry.at_ms);
    if (entry.is_callback)
      entry.callback();
    else
      pending_.push_back(entry.event);
  }
  now_ms_ = std::max(now_ms_, target_ms);
}

void SimHost::SleepUntil(std::int64_t deadline_ms) {
  if (deadline_ms > now_ms_) ++blocks_;
  AdvanceTo(deadline_ms);
}

void SimHost::WaitForEvent(int max_ms) {
  if (!pending_.empty()) return;
  const std::int64_t next = std::max(now_ms_, NextEntryTime());
  // At 100 with the next entry at 130, a wait of 10 ends at 110, while a wait of 50 or a negative
  // one ends at 130.
  const std::int64_t target = max_ms < 0 ? next : std::min(now_ms_ + max_ms, next);
  if (target > now_ms_) ++blocks_;
  AdvanceTo(target);
}

host::TimeOfDay SimHost::LocalTime() {
  const host::TimeOfDay& start = options_.start_time;
  std::int64_t ms = ((start.hour * 60 + start.minute) * 60 + start.second) * std::int64_t{1000} +
                    start.millisecond + now_ms_;
  // Wraps at midnight: a start of 23:59:59.500 plus 700 ms gives 86400200, which leaves 200, or
  // 00:00:00.200.
  ms %= 24 * 3600 * std::int64_t{1000};
  host::TimeOfDay t;
  t.millisecond = static_cast<int>(ms % 1000);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.hour = static_cast<int>(ms / 3600000);
  return t;
}

void SimHost::Pump(std::vector<host::InputEvent>& events) {
  AdvanceTo(now_ms_);
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

bool SimHost::OpenGraphics() {
  if (!options_.display || options_.graphics_open_fails) return false;
  graphics_open_ = true;
  return true;
}

bool SimHost::Present(const host::ScreenView& screen) {
  ++presents_;
  if (options_.on_present) options_.on_present(screen);
  return true;
}

void SimHost::Tone(std::int64_t at_ms, base::SpeakerTone tone) {
  // Keeps the caller's time, which need not be the clock's present time.
  tones_.push_back({at_ms, tone.frequency_hz()});
}

}  // namespace sim
