#pragma once
// The services of the DOS PC that the program calls: the BGI graphics interface,
// the CRT text console and keyboard, the speaker, the millisecond delay, the
// random generator, and the DOS and BIOS services. They act on the machine of
// the running program (machine.hpp).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics_adapter.hpp"

namespace pc {

// ---- BGI graphics ----
inline constexpr int kDefaultFont = 0;
inline constexpr int kHorizontalDirection = 0;
inline constexpr int kDetect = 0;
// GraphResult codes used by the program.
inline constexpr int kGraphOk = 0;
inline constexpr int kGraphNotDetected = -2;
inline constexpr int kGraphInvalidDriver = -4;
// Driver numbers that detection reports.
inline constexpr int kVgaDriver = 9;

// Registers the display driver linked into the program; negative on failure.
int RegisterBGIdriver();
void DetectGraph(std::int16_t& driver, std::int16_t& mode);
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view driver_path);
// The result of the last graphics operation; reading it resets it to 0.
int GraphResult();
void CloseGraph();
void SetBkColor(int colour);
void SetColor(int colour);
void SetFillStyle(int style, int colour);
void SetFillPattern(const FillPattern& pattern, int colour);
void Bar(int x1, int y1, int x2, int y2);
void SetTextStyle(int font, int direction, int size);
void OutTextXY(int x, int y, std::string_view text);
void PutPixel(int x, int y, int colour);

// ---- text console ----
void SetTextWindow(int x1, int y1, int x2, int y2);
void ClearWindow();
void GoToCell(int column, int row);
void SetTextColour(int colour);
void SetTextBackground(int colour);
void WriteText(std::string_view text, bool line_end = false);

// ---- keyboard ----
bool KeyWaiting();
std::uint8_t ReadKeyChar();

// ---- speaker and timer ----
void ToneOn(int frequency_hz);
void ToneOff();
void DelayMs(int ms);

// ---- idling: what a DOS program polling in a loop would spend spinning ----
// Blocks until input arrives; for a polling loop in which nothing but input
// changes what the next pass finds.
void IdleUntilInput();
// `ms` (at least 1) calls of DelayMs(1) that end early, after the first
// millisecond by whose end input has arrived; returns how many have passed.
int DelayUntilInput(int ms);

// ---- random generator ----
int RandomBelow(int n);
void ReseedFromClock();

// ---- the program and DOS ----
// DOS error numbers; they are also the exit codes of a run-time error.
namespace dos_error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
}  // namespace dos_error

std::string ProgramPath();
int ArgumentCount();
std::string Argument(int index);  // 1-based
[[noreturn]] void ExitProgram(int code);
// What a quit request from outside (the window closed, Ctrl+C, a signal) runs
// before the program ends with code 0, as DOS's Ctrl+Break handler would.
void SetQuitHandler(void (*handler)());
// The run-time error report for a failed file operation; ends the program with
// the DOS error number as exit code.
[[noreturn]] void RunError(int dos_error, std::string_view file_name);
// A line for the player on standard error (plain ASCII, ending with '\n') about
// something the program carries on without.
void WriteErrorLine(std::string_view line);
// Directory search (all attributes) for the size of a file.
int FindFileSize(const std::string& path, std::uint64_t* size);
// Whether the player may create files in `directory` ("" the current one).
bool MayCreateFilesIn(const std::string& directory);
// Creates `directory` with the missing ones above it; a DOS error number.
int MakeDirectories(const std::string& directory);
// The directory where the player's programs keep their settings, without a
// trailing '/'; empty when the system names none.
std::string UserConfigHome();

// ---- BIOS and driver interrupts ----
// INT 33h function 0: resets the mouse driver; non-zero when one answers.
std::uint16_t MouseReset();
// INT 33h function 3: the button bits (1 left, 2 right, 4 middle).
std::uint16_t MouseButtonState();
// INT 10h functions 03h and 01h: the cursor's start and end scan lines.
void ReadCursorShape(std::uint8_t& start, std::uint8_t& end);
void SetCursorShape(std::uint8_t start, std::uint8_t end);
// INT 21h AX=0C06h DL=FFh: empties the keyboard type-ahead buffer.
void FlushKeyboardBuffer();

}  // namespace pc
