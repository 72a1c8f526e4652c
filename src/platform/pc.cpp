/*
 * Free functions that give the program its PC: graphics, text, keys, sound, time and DOS. They
 * forward to the machine that RunProgram installs, so they need a program running under it.
 * Drawing and full-screen writing only change the machine's state; the host gets the new picture
 * when a later delay, input query or wait presents it. InitGraph and CloseGraph switch between the
 * graphics and text pictures, and text goes out as plain lines until something takes the full
 * screen. ExitProgram, RunError or a quit request met while pumping events leaves by a ProgramExit
 * exception.
 */
#include "platform/pc.hpp"

#include <cstdio>

#include "base/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/dos_names.hpp"
#include "platform/machine.hpp"

namespace pc {
namespace {

Machine& M() {
  return CurrentMachine();
}

// The graphics mode that detection reports with each driver.
std::int16_t HighestMode(int driver) {
  switch (driver) {
    case 1:
      return 4;  // CGAHi
    case 2:
      return 5;  // MCGAHi
    case 3:
    case 4:
    case 6:
      return 1;  // EGAHi, EGA64Hi, IBM8514Hi
    case 5:
      return 3;  // EGAMonoHi
    case 8:
      return 5;  // ATT400Hi
    case 9:
      return 2;  // VGAHi
    default:
      return 0;
  }
}

const char* DosErrorText(int code) {
  switch (code) {
    case dos_error::kFileNotFound:
      return "File not found";
    case dos_error::kPathNotFound:
      return "Path not found";
    case dos_error::kTooManyOpenFiles:
      return "Too many open files";
    case dos_error::kAccessDenied:
      return "File access denied";
    case dos_error::kInvalidHandle:
      return "Invalid file handle";
    case dos_error::kDiskReadError:
      return "Disk read error";
    case dos_error::kDiskWriteError:
      return "Disk write error";
    default:
      return "I/O error";
  }
}

// Text operations that need a whole screen take it over from line output.
void TakeTextScreen() {
  // Called while graphics show, this brings the text picture back, though graphics_active stays
  // set until CloseGraph.
  if (!M().text_full_screen || M().showing_graphics) M().MarkTextFullScreen();
  M().console.dirty = true;
}

void TextChanged() {
  if (M().text_full_screen) M().console.dirty = true;
}

}  // namespace

// ---- BGI graphics ----

int RegisterBGIdriver() {
  M().graph_result = kGraphOk;
  return M().options().driver_registration_fails ? kGraphInvalidDriver : 0;
}

void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
  const int detected = M().host().HasDisplay() ? M().options().display_driver : 0;
  if (detected < 1 || detected > 10) {
    driver = kGraphNotDetected;
    mode = 0;
    M().graph_result = kGraphNotDetected;
    return;
  }
  driver = static_cast<std::int16_t>(detected);
  mode = HighestMode(detected);
}

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view driver_path) {
  (void)driver_path;  // the only driver is the one linked into the program
  // Failed detection leaves kGraphNotDetected in driver, which the range check below turns away. A
  // driver named by the caller skips detection and keeps the caller's mode.
  if (driver == kDetect) DetectGraph(driver, mode);
  if (driver < 1 || driver > 10) {
    M().graph_result = kGraphNotDetected;
    driver = kGraphNotDetected;
    return;
  }
  if (!M().host().OpenGraphics()) {
    M().graph_result = kGraphNotDetected;
    driver = kGraphNotDetected;
    return;
  }
  M().graphics.Reset();
  M().graphics_active = true;
  M().showing_graphics = true;
  M().graph_result = kGraphOk;
  // Presents the cleared frame at once. Pump can throw ProgramExit on a quit request, so
  // graphics_active must be set by now: RunProgram closes the graphics only when it is.
  M().Pump();
}

int GraphResult() {
  // Reading clears the result, so a second call gives kGraphOk; a caller that needs it twice must
  // keep it.
  const int result = M().graph_result;
  M().graph_result = kGraphOk;
  return result;
}

void CloseGraph() {
  if (!M().graphics_active) return;
  M().host().CloseGraphics();
  M().graphics_active = false;
  M().showing_graphics = false;
  // Setting the text mode again blanks the screen and homes the cursor.
  M().console.Reset();
  // From here WriteText stops sending line output, even if the program wrote plain lines before
  // InitGraph.
  M().MarkTextFullScreen();
}

void SetBkColor(int colour) {
  M().graphics.SetBkColor(colour);
}
void SetColor(int colour) {
  M().graphics.SetColor(colour);
}
void SetFillStyle(int style, int colour) {
  M().graphics.SetFillStyle(style, colour);
}
void SetFillPattern(const FillPattern& pattern, int colour) {
  M().graphics.SetFillPattern(pattern, colour);
}
void Bar(int x1, int y1, int x2, int y2) {
  M().graphics.Bar(x1, y1, x2, y2);
}
void SetTextStyle(int font, int direction, int size) {
  M().graphics.SetTextStyle(font, direction, size);
}
void OutTextXY(int x, int y, std::string_view text) {
  M().graphics.OutTextXY(x, y, text);
}
void PutPixel(int x, int y, int colour) {
  M().graphics.PutPixel(x, y, colour);
}

// ---- text console ----

void SetTextWindow(int x1, int y1, int x2, int y2) {
  TakeTextScreen();
  M().console.SetWindow(x1, y1, x2, y2);
}

void ClearWindow() {
  TakeTextScreen();
  M().console.ClearWindow();
}

void GoToCell(int column, int row) {
  TakeTextScreen();
  M().console.GoToCell(column, row);
}

void SetTextColour(int colour) {
  M().console.SetTextColour(colour);
}
void SetTextBackground(int colour) {
  M().console.SetTextBackground(colour);
}

void WriteText(std::string_view text, bool line_end) {
  // The console gets the text in line mode too, because RunProgram hands its cells to the host at
  // the end.
  M().console.Write(text, line_end);
  if (!M().text_full_screen) {
    std::string line(text);
    if (line_end) line += '\n';
    M().host().WriteLineOutput(line);
  }
  TextChanged();
}

// ---- keyboard ----

bool KeyWaiting() {
  M().NoteInputQuery();
  return M().keyboard.KeyWaiting();
}

// After the 0 of an extended key the next call returns its scan code without waiting, since
// KeyWaiting counts the code still owed.
std::uint8_t ReadKeyChar() {
  // Like the BIOS, reading waits for a keystroke.
  M().Pump();
  while (!M().keyboard.KeyWaiting()) M().WaitForInput();
  return M().keyboard.ReadKeyChar();
}

// ---- speaker and timer ----

void ToneOn(int frequency_hz) {
  M().SetTone(frequency_hz > 0 ? frequency_hz : 0);
}
void ToneOff() {
  M().SetTone(0);
}
void DelayMs(int ms) {
  M().DelayMs(ms);
}

// May return with no key to read, for instance after a mouse event, so callers must check again.
void IdleUntilInput() {
  M().WaitForInput();
}
int DelayUntilInput(int ms) {
  return M().DelayUntilInput(ms);
}

// ---- random generator ----

int RandomBelow(int n) {
  return M().random.Below(n);
}

void ReseedFromClock() {
  // DOS keeps the time of day in timer ticks of 65536 / 1193180 s; its
  // hundredths of a second therefore move in steps of about 5.
  const host::TimeOfDay now = M().host().LocalTime();
  const std::int64_t ms =
      ((now.hour * 60 + now.minute) * 60 + now.second) * std::int64_t{1000} + now.millisecond;
  // Both divisions round down, which gives the DOS steps. Noon is 43200000 ms, or 786520 ticks,
  // which come back as 4319999 hundredths: 11:59:59.99. The products outgrow 32 bits, hence
  // std::int64_t.
  const std::int64_t ticks = ms * 1193180 / (65536 * std::int64_t{1000});
  const std::int64_t centiseconds = ticks * 65536 * 100 / 1193180;
  const auto hour = static_cast<std::uint32_t>(centiseconds / 360000);
  const auto minute = static_cast<std::uint32_t>(centiseconds / 6000 % 60);
  const auto second = static_cast<std::uint32_t>(centiseconds / 100 % 60);
  const auto hundredths = static_cast<std::uint32_t>(centiseconds % 100);
  // One byte per field with the hour on top, as DOS returns the time in CX:DX. Two calls within
  // the same tick, about 55 ms, give the same seed.
  M().random.Seed(hour << 24 | minute << 16 | second << 8 | hundredths);
}

// ---- the program and DOS ----

std::string ProgramPath() {
  return M().host().ProgramPath();
}
int ArgumentCount() {
  return static_cast<int>(M().host().Arguments().size());
}

std::string Argument(int index) {
  const auto& arguments = M().host().Arguments();
  // Arguments count from 1; index 0 or one past the end gives an empty string.
  if (index < 1 || index > static_cast<int>(arguments.size())) return {};
  return arguments[static_cast<std::size_t>(index - 1)];
}

void ExitProgram(int code) {
  M().Exit(code);
}

void SetQuitHandler(void (*handler)()) {
  // A null handler leaves the std::function empty; Pump then skips it and exits with code 0.
  M().SetQuitHandler(handler);
}

void RunError(int dos_error, std::string_view file_name) {
  char text[96];
  std::snprintf(text, sizeof text, "Runtime error %d: %s: ", dos_error, DosErrorText(dos_error));
  std::string report = text;
  report += base::PrintableUtf8(file_name);  // a path from outside: shown, never obeyed
  report += '\n';
  M().host().WriteErrorOutput(report);
  // The error number becomes the exit code, and the quit handler is not run.
  M().Exit(dos_error);
}

void WriteErrorLine(std::string_view line) {
  M().host().WriteErrorOutput(line);
}

host::Files& Files() {
  return M().host().files();
}

int FindFileSize(const std::string& path, std::uint64_t* size) {
  return DosErrorNumber(Files().FindSize(FindDosPath(path), size));
}

bool MayCreateFilesIn(const std::string& directory) {
  return Files().MayCreateIn(directory);
}

int MakeDirectories(const std::string& directory) {
  return DosErrorNumber(Files().MakeDirectories(directory));
}

std::string UserConfigHome() {
  return M().host().UserConfigHome();
}

// ---- BIOS and driver interrupts ----

std::uint16_t MouseReset() {
  // Until this call has found a mouse, MouseButtonState reports 0 whatever buttons the host
  // delivers.
  M().mouse_driver_present = M().host().HasMouse();
  return M().mouse_driver_present ? 0xFFFF : 0;
}

std::uint16_t MouseButtonState() {
  M().NoteInputQuery();
  return M().mouse_driver_present ? M().mouse_buttons() : 0;
}

void ReadCursorShape(std::uint8_t& start, std::uint8_t& end) {
  start = M().console.cursor_start;
  end = M().console.cursor_end;
}

void SetCursorShape(std::uint8_t start, std::uint8_t end) {
  M().console.cursor_start = start;
  M().console.cursor_end = end;
  TextChanged();
}

void FlushKeyboardBuffer() {
  // Pumping first brings in keystrokes the host still holds; otherwise they would arrive after the
  // flush and be read as new.
  M().Pump();
  M().keyboard.Flush();
}

}  // namespace pc
