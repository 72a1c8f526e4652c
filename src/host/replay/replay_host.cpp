/*
 * Runs a program against a recording: the constructor sorts the recorded facts into timed ones,
 * times of day and files, and each list is then used up in order by its own index. Program time
 * moves only in waits, through MoveTo, while pumps_at_now_ counts the Pump calls made at the
 * current millisecond; a timed fact is placed by that pair of time and count. A mismatch goes to
 * Fail, which sets stopping_; Pump then hands the program one quit, and ExitCodeIs settles whether
 * the replay was complete.
 */
#include "host/replay/replay_host.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace host::replay {

namespace {

// "DIR/A.DAT" gives "A.DAT"; a path without a slash comes back whole, one that ends in a slash
// gives an empty name.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameNameAnyCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has. The
  // casts keep bytes above 127 from reaching std::tolower as negative values, which is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Ms(std::int64_t ms) {
  return std::to_string(ms) + " ms";
}

}  // namespace

// The files the recorded run read, served from the recording; the program's
// own file from where it is. Nothing is written: a file the program creates
// is dropped when it closes it.
class ReplayHost::ReplayFiles : public Files {
 public:
  ReplayFiles(ReplayHost& owner, Files& inner) : owner_(owner), inner_(inner) {}

  FileError Open(const std::string& path, Mode mode, int* handle) override {
    // This handle comes from the inner services and is not entered in open_; the methods below
    // pass a handle on to them when open_ does not know it.
    if (mode == Mode::kRead && path == owner_.ProgramPath()) return inner_.Open(path, mode, handle);
    if (mode == Mode::kCreate) {
      *handle = next_handle_++;
      open_[*handle] = {std::string(), 0, true};
      return FileError::kNone;
    }
    // Uses up the next recorded file even when that fact is a failed open, so errors are replayed
    // in their place too.
    const Fact* fact = owner_.TakeFile(BaseName(path));
    if (fact == nullptr) return FileError::kNotFound;
    if (fact->error != FileError::kNone) return fact->error;
    *handle = next_handle_++;
    open_[*handle] = {fact->content, 0, false};
    return FileError::kNone;
  }
  FileError Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) override {
    const auto it = open_.find(handle);
    if (it == open_.end()) return inner_.Read(handle, buffer, count, delivered);
    OpenFile& file = it->second;
    // With 10 bytes of content and the position at 8, a request for 5 delivers 2, and the next one
    // 0 without an error. The subtraction cannot wrap, because Seek holds the position within the
    // content.
    const std::size_t n = file.writing ? 0 : std::min(count, file.content.size() - file.position);
    std::copy_n(file.content.data() + file.position, n, static_cast<char*>(buffer));
    file.position += n;
    *delivered = n;
    return file.writing ? FileError::kBadHandle : FileError::kNone;
  }
  FileError Write(int handle, const void* data, std::size_t count) override {
    const auto it = open_.find(handle);
    if (it == open_.end()) return inner_.Write(handle, data, count);
    if (!it->second.writing) return FileError::kBadHandle;
    (void)data;
    (void)count;
    return FileError::kNone;
  }
  FileError Seek(int handle, std::uint64_t position) override {
    const auto it = open_.find(handle);
    if (it == open_.end()) return inner_.Seek(handle, position);
    // A file being written has empty content, so its position stays 0.
    it->second.position =
        static_cast<std::size_t>(std::min<std::uint64_t>(position, it->second.content.size()));
    return FileError::kNone;
  }
  FileError Close(int handle) override {
    if (open_.erase(handle) == 0) return inner_.Close(handle);
    return FileError::kNone;
  }
  FileError Discard(int handle) override {
    if (open_.erase(handle) == 0) return inner_.Discard(handle);
    return FileError::kNone;
  }
  FileError FindSize(const std::string& path, std::uint64_t* size) override {
    // Asking for a size uses up no recorded file, so it may come at any point between opens.
    if (const Fact* fact = owner_.RecordedFile(BaseName(path))) {
      if (fact->error != FileError::kNone) return fact->error;
      *size = fact->content.size();
      return FileError::kNone;
    }
    return inner_.FindSize(path, size);
  }
  bool MayCreateIn(const std::string& directory) override { return inner_.MayCreateIn(directory); }
  FileError MakeDirectories(const std::string&) override { return FileError::kNone; }
  // The directory as the recorded run saw it, as far as the files it read go.
  std::vector<std::string> EntryNames(const std::string& directory) override {
    std::vector<std::string> names = inner_.EntryNames(directory);
    for (const Fact* fact : owner_.file_facts_) {
      // Names the recording knows are first taken out in any spelling, then put back below as
      // recorded: a real "game.dat" gives way to a recorded "GAME.DAT", and a file recorded as
      // missing stays out.
      std::erase_if(names, [&](const std::string& n) { return SameNameAnyCase(n, fact->name); });
    }
    for (const Fact* fact : owner_.file_facts_) {
      const bool there =
          fact->error != FileError::kNotFound && fact->error != FileError::kNoSuchDirectory;
      // A file that was there but failed in another way is still listed; the search keeps one read
      // twice from being listed twice.
      if (there && std::find(names.begin(), names.end(), fact->name) == names.end())
        names.push_back(fact->name);
    }
    return names;
  }

 private:
  struct OpenFile {
    std::string content;
    std::size_t position = 0;
    bool writing = false;
  };
  ReplayHost& owner_;
  Files& inner_;
  std::map<int, OpenFile> open_;
  int next_handle_ = 1 << 20;  // far from the handles of the real file services
};

ReplayHost::ReplayHost(Host& inner, Recording recording, ReplayOptions options)
    : inner_(inner),
      recording_(std::move(recording)),
      options_(options),
      files_(std::make_unique<ReplayFiles>(*this, inner.files())),
      origin_ms_(inner.NowMs()) {
  // The three lists point into recording_.facts, so that vector must not change after this.
  for (const Fact& fact : recording_.facts) {
    switch (fact.kind) {
      case Fact::Kind::kTime:
        times_.push_back(&fact);
        break;
      case Fact::Kind::kFile:
        file_facts_.push_back(&fact);
        break;
      default:
        timed_.push_back(&fact);
        break;
    }
  }
}

// Defined here because the unique_ptr needs the complete ReplayFiles to delete it, and the header
// only declares that class.
ReplayHost::~ReplayHost() = default;

Files& ReplayHost::files() {
  return *files_;
}

const Fact* ReplayHost::NextTimed() const {
  return next_timed_ < timed_.size() ? timed_[next_timed_] : nullptr;
}

void ReplayHost::Fail(std::string why) {
  // The first reason is kept: later mismatches are often only consequences of it.
  if (failure_.empty()) failure_ = std::move(why);
  Stop();
}

void ReplayHost::Stop() {
  stopping_ = true;
}

void ReplayHost::MoveTo(std::int64_t ms) {
  // The count restarts only when the time really changes; a wait of no length leaves it running,
  // as facts at the same millisecond are told apart by it.
  if (ms != now_ms_) {
    now_ms_ = ms;
    pumps_at_now_ = 0;
  }
}

void ReplayHost::Settle(std::int64_t settled_ms) {
  MoveTo(settled_ms);
  // A clock jump belongs to the wait that ends where it was recorded; input
  // and wakes at the same moment may come before it.
  for (std::size_t i = next_timed_; i < timed_.size(); ++i) {
    const Fact* fact = timed_[i];
    if (fact->at_ms != now_ms_ || fact->pump != pumps_at_now_) break;
    if (fact->kind != Fact::Kind::kClock) continue;
    // In real time the jump takes no time: the replay's clock stays level
    // with the real one.
    if (!options_.fast) origin_ms_ -= fact->clock_ms - now_ms_;
    // Erased rather than stepped over, since next_timed_ may still stand at an undelivered fact
    // before it.
    timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
    MoveTo(fact->clock_ms);
    break;
  }
}

void ReplayHost::RealWaitUntil(std::int64_t ms) {
  if (options_.fast || stopping_) return;
  const std::int64_t deadline = origin_ms_ + ms;
  // Waits for input rather than sleeping, so that a player who closes the
  // window or interrupts is heard at once.
  while (inner_.NowMs() < deadline) {
    // Waits in slices of at most a second, which also keeps the value within an int.
    inner_.WaitForEvent(static_cast<int>(std::min<std::int64_t>(deadline - inner_.NowMs(), 1000)));
    if (PlayerEnded()) return;
  }
  inner_.SleepUntil(deadline);
}

void ReplayHost::SleepUntil(std::int64_t deadline_ms) {
  // A deadline already past does not turn the clock back. Program time reaches the settled moment
  // even if the player cuts the real wait short.
  const std::int64_t settled = std::max(now_ms_, deadline_ms);
  RealWaitUntil(settled);
  Settle(settled);
}

void ReplayHost::WaitForEvent(int max_ms) {
  if (stopping_) {
    // The program is on its way out; a wait of its own still takes its time.
    if (quit_sent_) MoveTo(now_ms_ + std::max(1, max_ms));
    return;
  }
  const Fact* next = NextTimed();
  if (next != nullptr &&
      (next->at_ms < now_ms_ || (next->at_ms == now_ms_ && next->pump <= pumps_at_now_)))
    return;  // due at the next query
  // A negative max_ms sets no limit. At 100 with max_ms 50 the target is 150, or 120 if the next
  // fact is at 120; with neither limit nor fact the wait could not end, so the replay fails.
  std::int64_t target = max_ms >= 0 ? now_ms_ + max_ms : -1;
  if (next != nullptr) target = target < 0 ? next->at_ms : std::min(target, next->at_ms);
  if (target < 0) {
    const std::int64_t last = recording_.facts.empty() ? 0 : recording_.facts.back().at_ms;
    Fail("the recording stops at " + Ms(last) +
         " while the program waits for input: it was cut short before the program ended");
    return;
  }
  RealWaitUntil(target);
  Settle(target);
}

TimeOfDay ReplayHost::LocalTime() {
  if (next_time_ < times_.size()) {
    const Fact* fact = times_[next_time_++];
    // A reading at another moment fails the replay, but the recorded time is still returned so
    // that the program can go on to its end.
    if (fact->at_ms != now_ms_)
      Fail("the program read the time of day at " + Ms(now_ms_) + "; the recording has " +
           Describe(*fact));
    return fact->time;
  }
  Fail("the program read the time of day at " + Ms(now_ms_) +
       ", which the recording does not have");
  return recording_.header.start_time;
}

bool ReplayHost::PlayerEnded() {
  // Empties the other host's queue and drops all but a quit. The answer stays true once a quit was
  // seen.
  scratch_.clear();
  inner_.Pump(scratch_);
  for (const InputEvent& event : scratch_) {
    if (event.kind == InputEvent::Kind::kQuit) {
      stopped_by_player_ = true;
      Stop();
    }
  }
  return stopped_by_player_;
}

void ReplayHost::Pump(std::vector<InputEvent>& events) {
  PlayerEnded();
  while (!stopping_) {
    const Fact* fact = NextTimed();
    if (fact == nullptr) {
      const std::int64_t last = recording_.facts.empty() ? 0 : recording_.facts.back().at_ms;
      // Being level with the last fact is still a match; only a program that runs past it shows
      // that the end is lacking.
      if (now_ms_ > last)
        Fail("the recording stops at " + Ms(last) + ", before the program ended (at " +
             Ms(now_ms_) + " it still runs): it was cut short");
      break;
    }
    // A fact at 200 with pump 1 belongs to the second Pump at 200: the first finds the count at 0
    // and leaves it, the second finds 1 and takes it.
    const bool due = fact->at_ms == now_ms_ && fact->pump == pumps_at_now_;
    const bool missed =
        fact->at_ms < now_ms_ || (fact->at_ms == now_ms_ && fact->pump < pumps_at_now_);
    if (!due && !missed) break;
    // The end is matched in ExitCodeIs, so meeting it here means the program looks for input once
    // more than it did when recorded.
    if (fact->kind == Fact::Kind::kEnd) {
      Fail("the recorded program ended at " + Ms(fact->at_ms) + " with exit code " +
           std::to_string(fact->exit_code) + " (line " + std::to_string(fact->line) +
           "); the replayed one still runs at " + Ms(now_ms_));
      break;
    }
    // Settle takes a clock jump out during a wait, so one still in the list here was not reached
    // the recorded way.
    if (missed || fact->kind == Fact::Kind::kClock) {
      Fail("the replay diverged at " + Ms(fact->at_ms) + ": the recording has " + Describe(*fact) +
           " there, but the program did not look for input then");
      break;
    }
    ++next_timed_;
    // The other kinds that get this far are used up without giving the program an event.
    if (fact->kind == Fact::Kind::kInput) events.push_back(fact->input);
  }
  // Placed after the loop so that a failure found in this very call is followed by its quit at
  // once; quit_sent_ keeps it to one.
  if (stopping_ && !quit_sent_) {
    quit_sent_ = true;
    events.push_back(InputEvent::Quit());
  }
  ++pumps_at_now_;
}

const Fact* ReplayHost::RecordedFile(const std::string& name) const {
  for (const Fact* fact : file_facts_)
    if (fact->name == name) return fact;
  return nullptr;
}

const Fact* ReplayHost::TakeFile(const std::string& name) {
  // Files must be opened in recorded order, with the name matching in case as well. On a mismatch
  // the index stays where it is.
  if (next_file_ < file_facts_.size() && file_facts_[next_file_]->name == name)
    return file_facts_[next_file_++];
  if (next_file_ < file_facts_.size())
    Fail("the program opened " + Quote(name) + " at " + Ms(now_ms_) + "; the recording has " +
         Describe(*file_facts_[next_file_]));
  else
    Fail("the program opened " + Quote(name) + " at " + Ms(now_ms_) +
         ", which the recording does not have");
  return nullptr;
}

bool ReplayHost::OpenGraphics() {
  // Remembers whether the other host really has graphics, so that Present can drop graphics
  // screens and CloseGraphics closes only what was opened.
  inner_graphics_ = inner_.HasDisplay() && inner_.OpenGraphics();
  return true;
}

void ReplayHost::CloseGraphics() {
  if (inner_graphics_) inner_.CloseGraphics();
  inner_graphics_ = false;
}

bool ReplayHost::Present(const ScreenView& screen) {
  if (screen.mode == ScreenView::Mode::kGraphics && !inner_graphics_) return true;
  return inner_.Present(screen);
}

void ReplayHost::Tone(std::int64_t at_ms, base::SpeakerTone tone) {
  // Program time becomes the other host's time: with origin_ms_ at 5000, a tone at 120 sounds at
  // 5120.
  if (options_.tones) inner_.Tone(origin_ms_ + at_ms, tone);
}

void ReplayHost::ExitCodeIs(int exit_code) {
  const Fact* fact = NextTimed();
  // Time, pump count and exit code must all agree with the recorded end. An earlier failure or the
  // player's quit still keeps complete_ false.
  if (fact != nullptr && fact->kind == Fact::Kind::kEnd && fact->at_ms == now_ms_ &&
      fact->pump == pumps_at_now_ && fact->exit_code == exit_code) {
    ++next_timed_;
    complete_ = failure_.empty() && !stopped_by_player_;
  } else if (!stopping_) {
    // Reached only while nothing has stopped the replay: a program that ends because it was sent a
    // quit is not reported as a mismatch.
    const std::string ending = "the replayed program ended at " + Ms(now_ms_) + " with exit code " +
                               std::to_string(exit_code);
    if (fact == nullptr)
      Fail(ending + ", but the recording has no end: it was cut short");
    else
      Fail(ending + ", but the recording has " + Describe(*fact));
  }
  inner_.ExitCodeIs(exit_code);
}

}  // namespace host::replay
