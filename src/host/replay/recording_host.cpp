/*
 * Stands between the program and a real host, handing calls on and sending a line to the sink for
 * each fact the program observes. Waits and sleeps move the program's clock through Settle and
 * MoveTo, which also restart the count of input queries. That clock and count stamp each fact, so
 * the lines come out in the order ParseRecording demands. Events fetched during a wait stay in
 * arrived_ until the program's next Pump, which writes them down and delivers them.
 */
#include "host/replay/recording_host.hpp"

#include <algorithm>
#include <utility>

namespace host::replay {

namespace {

// The recording holds no directories: "/home/x/palom.dat" becomes "palom.dat", and a path without
// a slash stays as it is.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// More than any palom.dat; a larger file is read by the program as usual but
// written down only up to here (a replay then reads what was written down).
constexpr std::size_t kMostFileBytes = 32u << 10;

}  // namespace

// The real file services, with every file opened for reading written down
// (all but the program's own file, whose logo a replay reads where it is).
class RecordingHost::RecordingFiles : public Files {
 public:
  RecordingFiles(RecordingHost& owner, Files& inner) : owner_(owner), inner_(inner) {}

  FileError Open(const std::string& path, Mode mode, int* handle) override {
    // The real open comes first, as its result decides what is written down: an error, or the
    // content.
    const FileError error = inner_.Open(path, mode, handle);
    if (mode != Mode::kRead || path == owner_.ProgramPath()) return error;
    if (error != FileError::kNone) {
      owner_.NoteFile(BaseName(path), nullptr, error);
      return error;
    }
    std::string content;
    char buffer[4096];
    for (;;) {
      std::size_t delivered = 0;
      const FileError read = inner_.Read(*handle, buffer, sizeof buffer, &delivered);
      if (read != FileError::kNone || delivered == 0) break;
      content.append(buffer, delivered);
      if (content.size() >= kMostFileBytes) {
        content.resize(kMostFileBytes);
        break;
      }
    }
    // The copy above has moved the file position; without going back, the program would start
    // reading where the copy stopped.
    inner_.Seek(*handle, 0);
    owner_.NoteFile(BaseName(path), &content, FileError::kNone);
    return error;
  }
  // Handles are the inner services' own, so they pass through unchanged.
  FileError Read(int handle, void* buffer, std::size_t count, std::size_t* delivered) override {
    return inner_.Read(handle, buffer, count, delivered);
  }
  FileError Write(int handle, const void* data, std::size_t count) override {
    return inner_.Write(handle, data, count);
  }
  FileError Seek(int handle, std::uint64_t position) override {
    return inner_.Seek(handle, position);
  }
  FileError Close(int handle) override { return inner_.Close(handle); }
  FileError Discard(int handle) override { return inner_.Discard(handle); }
  FileError FindSize(const std::string& path, std::uint64_t* size) override {
    return inner_.FindSize(path, size);
  }
  bool MayCreateIn(const std::string& directory) override { return inner_.MayCreateIn(directory); }
  FileError MakeDirectories(const std::string& directory) override {
    return inner_.MakeDirectories(directory);
  }
  std::vector<std::string> EntryNames(const std::string& directory) override {
    return inner_.EntryNames(directory);
  }

 private:
  RecordingHost& owner_;
  Files& inner_;
};

// files_ keeps a reference to this object and to the inner services, so the inner host must
// outlive this one. Program time 0 is the moment origin_ms_ is taken.
RecordingHost::RecordingHost(Host& inner, std::string program_version, LineSink sink,
                             Annotator annotate)
    : inner_(inner),
      sink_(std::move(sink)),
      annotate_(std::move(annotate)),
      files_(std::make_unique<RecordingFiles>(*this, inner.files())),
      origin_ms_(inner.NowMs()) {
  header_.program_version = std::move(program_version);
  header_.arguments = inner_.Arguments();
  header_.mouse = inner_.HasMouse();
  header_.display = inner_.HasDisplay();
  header_.line_output_seen = inner_.LineOutputSeen();
  // Asked of the inner host directly: going through LocalTime() would write a fact before the
  // header.
  header_.start_time = inner_.LocalTime();
  sink_(HeaderText(header_));
}

// Defined here because the header only declares RecordingFiles, and destroying files_ needs the
// complete type.
RecordingHost::~RecordingHost() = default;

Files& RecordingHost::files() {
  return *files_;
}

void RecordingHost::Write(Fact fact, std::string_view comment) {
  // The line is a temporary string, so the sink must use or copy it before it returns.
  sink_(FactLine(fact, comment));
}

// The count restarts only when the time really changes; a wait that ends at the same time goes on
// counting.
void RecordingHost::MoveTo(std::int64_t ms) {
  if (ms != now_ms_) {
    now_ms_ = ms;
    pumps_at_now_ = 0;
  }
}

void RecordingHost::Settle(std::int64_t settled_ms) {
  const std::int64_t real = RealMs();
  // With 1000 settled and the real clock at 1080, the program simply sees 1000. At 1150 the lag
  // exceeds 100 ms, so "clock 1150" is written at 1000 and the program's time becomes 1150.
  if (real > settled_ms + kClockJumpMs) {
    Fact jump;
    jump.kind = Fact::Kind::kClock;
    jump.at_ms = settled_ms;
    // At a time the program hasn't reached yet, no query has been made, so the count is 0.
    jump.pump = settled_ms == now_ms_ ? pumps_at_now_ : 0;
    jump.clock_ms = real;
    Write(jump);
    settled_ms = real;
  }
  MoveTo(settled_ms);
}

void RecordingHost::SleepUntil(std::int64_t deadline_ms) {
  inner_.SleepUntil(origin_ms_ + deadline_ms);
  // A deadline already past must not turn the clock back: at 500, sleeping until 400 leaves it at
  // 500.
  Settle(std::max(now_ms_, deadline_ms));
}

void RecordingHost::WaitForEvent(int max_ms) {
  // Events from an earlier wait haven't been delivered yet, so there is nothing to wait for.
  if (!arrived_.empty()) return;
  const bool limited = max_ms >= 0;
  const std::int64_t limit_ms = now_ms_ + std::max(0, max_ms);
  // The limit counts from the program's time, not from the real clock's,
  // so that the small lateness of each wake-up does not add up.
  inner_.WaitForEvent(limited ? static_cast<int>(std::max<std::int64_t>(0, limit_ms - RealMs()))
                              : -1);
  inner_.Pump(arrived_);
  const std::int64_t real = RealMs();
  // At time 1000 with max_ms 50 the limit is 1050: a real clock of 1030 settles at 1030, 1060
  // settles at 1050, and 990 stays at 1000.
  std::int64_t settled = std::max(real, now_ms_);
  if (limited) settled = std::min(settled, limit_ms);
  if (arrived_.empty() && !(limited && settled == limit_ms)) {
    // Woke with nothing before the limit: a replay has to stop here too.
    Fact wake;
    wake.kind = Fact::Kind::kWake;
    wake.at_ms = settled;
    wake.pump = settled == now_ms_ ? pumps_at_now_ : 0;
    Write(wake);
  }
  Settle(settled);
}

// The program gets the very value that was written down, not a second reading that could differ.
TimeOfDay RecordingHost::LocalTime() {
  Fact fact;
  fact.kind = Fact::Kind::kTime;
  fact.at_ms = now_ms_;
  fact.pump = pumps_at_now_;
  fact.time = inner_.LocalTime();
  Write(fact);
  return fact.time;
}

void RecordingHost::Pump(std::vector<InputEvent>& events) {
  // Fetches again even after a wait, to catch input that came in since.
  inner_.Pump(arrived_);
  for (const InputEvent& event : arrived_) {
    Fact fact;
    fact.at_ms = now_ms_;
    fact.pump = pumps_at_now_;
    fact.input = event;
    Write(fact, annotate_ ? annotate_(event) : std::string());
    events.push_back(event);
  }
  arrived_.clear();
  // Counts queries that delivered nothing as well: if the first query at 1500 is empty and the
  // second brings a key, the key is stamped 1500+1.
  ++pumps_at_now_;
}

// A null `content` stands for a failed open; FactLine then writes the error instead.
void RecordingHost::NoteFile(std::string name, const std::string* content, FileError error) {
  Fact fact;
  fact.kind = Fact::Kind::kFile;
  fact.at_ms = now_ms_;
  fact.pump = pumps_at_now_;
  fact.name = std::move(name);
  if (content != nullptr) fact.content = *content;
  fact.error = error;
  Write(fact);
}

// This must be the last fact, since ParseRecording refuses any that follows an "end".
void RecordingHost::ExitCodeIs(int exit_code) {
  Fact fact;
  fact.kind = Fact::Kind::kEnd;
  fact.at_ms = now_ms_;
  fact.pump = pumps_at_now_;
  fact.exit_code = exit_code;
  Write(fact);
  inner_.ExitCodeIs(exit_code);
}

}  // namespace host::replay
