// Gamepads through SDL's virtual joystick: the buttons give exactly the
// keystrokes of the keyboard's keys, once per press, and pads come and go.

#include "host/sdl/sdl_pads.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/common/pad_keys.hpp"
#include "host/sdl/sdl_keys.hpp"
#include "platform/keyboard_map.hpp"

namespace {

using host::Key;
using host::sdl::Gamepads;

// What the program gets from a stream of the window's input events.
std::vector<pc::KeyMeaning> Meanings(const std::vector<host::InputEvent>& events) {
  // One translator takes the whole stream in order, so whatever it keeps from one event is there
  // for the next.
  pc::KeyTranslator translator;
  std::vector<pc::KeyMeaning> meanings;
  // Events without a meaning are left out. The space bar's key press means nothing and its text
  // gives the keystroke, so the pair counts as one entry.
  for (const host::InputEvent& event : events)
    if (const pc::KeyMeaning m = translator.Translate(event); m != pc::KeyMeaning::Nothing())
      meanings.push_back(m);
  return meanings;
}

// A key on the keyboard as SDL reports it: the key, then the text it types.
std::vector<pc::KeyMeaning> KeyboardMeanings(SDL_Keycode keycode) {
  std::vector<host::InputEvent> events{
      host::InputEvent::Press(host::sdl::MapKeyDown(keycode, KMOD_NONE).key)};
  std::vector<char32_t> text;
  // For keys below 128 the SDL keycode is the ASCII character. Arrow and function keys have a high
  // bit set, so the cast cuts them short, but the check below keeps that byte unused. ESC, 27, is
  // handed over as text too and must not add a second keystroke.
  const char typed[2] = {static_cast<char>(keycode), 0};
  if (keycode < 128) host::sdl::MapTextInput(typed, text);
  for (const char32_t c : text) events.push_back(host::InputEvent::Text(c, true));
  return Meanings(events);
}

// Plays both sides: `pads` reads the controller as the window does, while `joystick` is a separate
// handle that presses its buttons. Time is the made-up clock now_ms, so no test has to sleep.
class VirtualPad : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before Attach(), because a virtual joystick can only be attached while SDL's joystick
    // part is running, and nothing else in the fixture starts it.
    ASSERT_TRUE(pads.Start()) << SDL_GetError();
    Attach();
  }
  void Attach() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);  // the test's own handle, to press its buttons
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  // Leaves `joystick` closed, so Attach() must follow before the next Set() or the end of the
  // test.
  void Detach() {
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
  }
  void TearDown() override {
    // This runs after a failed SetUp() as well; `joystick` may then still be null, which SDL
    // reports as not attached.
    if (SDL_JoystickGetAttached(joystick)) Detach();
    pads.Stop();
  }
  // Sets a button and lets the pads be read once more.
  std::vector<Key> Set(SDL_GameControllerButton button, bool down) {
    // SDL applies a virtual button only at its next joystick update, so the change is not seen
    // before the read that follows.
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    return Read();
  }
  std::vector<Key> Read() {
    // Moves the clock on by a full interval, so that a read is due on every call.
    now_ms += Gamepads::kReadEveryMs;
    std::vector<Key> pressed;
    pads.Read(now_ms, pressed);
    return pressed;
  }

  Gamepads pads;
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  std::int64_t now_ms = 1000;
};

TEST_F(VirtualPad, ButtonsGiveTheKeyboardsKeystrokesOncePerPress) {
  // The pad has to be found with its buttons up first, since a button already down when a pad
  // appears does not count as a press.
  Read();
  ASSERT_TRUE(pads.connected());
  struct Case {
    SDL_GameControllerButton button;
    SDL_Keycode keyboard;  // 0: no key
  };
  // Several buttons share a key: A and START both stand for the space bar, B and BACK for ESC.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, SDLK_SPACE},    {SDL_CONTROLLER_BUTTON_START, SDLK_SPACE},
      {SDL_CONTROLLER_BUTTON_B, SDLK_ESCAPE},   {SDL_CONTROLLER_BUTTON_BACK, SDLK_ESCAPE},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, SDLK_UP}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDLK_DOWN},
      {SDL_CONTROLLER_BUTTON_Y, SDLK_F4},       {SDL_CONTROLLER_BUTTON_X, 0},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0},     {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    const std::vector<Key> pressed = Set(c.button, true);
    if (c.keyboard == 0) {
      EXPECT_TRUE(pressed.empty());
    } else {
      ASSERT_EQ(pressed.size(), 1u);
      const std::vector<pc::KeyMeaning> from_pad =
          Meanings(host::common::KeyboardPressEvents(pressed[0]));
      // Without this check two empty lists would pass as equal below.
      EXPECT_EQ(from_pad.size(), 1u);
      EXPECT_EQ(from_pad, KeyboardMeanings(c.keyboard));
    }
    EXPECT_TRUE(Read().empty()) << "a held button is one press";
    // Letting go gives no key, and it leaves all buttons up for the next case.
    EXPECT_TRUE(Set(c.button, false).empty());
  }
  // Two buttons at once: both.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  // Up was set without a read in between, so both presses fall into this one. The keys do not come
  // in the order of pressing: F4 is first although Up went down before it.
  EXPECT_EQ(Set(SDL_CONTROLLER_BUTTON_Y, true), (std::vector<Key>{Key::kF4, Key::kUp}));
}

TEST_F(VirtualPad, PadsComeAndGoWhileTheGameRuns) {
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_TRUE(Read().empty()) << "a button held as the pad comes is no press";
  EXPECT_TRUE(pads.connected());
  EXPECT_EQ(pads.MsUntilRead(now_ms), Gamepads::kReadEveryMs);
  Detach();
  // A is still held when the pad goes, and losing it must not produce a key.
  EXPECT_TRUE(Read().empty());
  EXPECT_FALSE(pads.connected());
  EXPECT_EQ(pads.MsUntilRead(now_ms), -1) << "no pad, no timer";
  Attach();
  // Takes in the new pad before B goes down; otherwise B would count as held on arrival and give
  // nothing.
  Read();
  ASSERT_TRUE(pads.connected());
  EXPECT_EQ(Set(SDL_CONTROLLER_BUTTON_B, true), (std::vector<Key>{Key::kEscape}));
}

}  // namespace
