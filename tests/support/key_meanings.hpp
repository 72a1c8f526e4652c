#pragma once
// What a run of host input events gives the program, written short: c13 a
// character, e59 an extended key, b3 the mouse buttons held, q a quit request.
// Events that give the program nothing are left out.

#include <string>
#include <vector>

#include "host/host.hpp"
#include "platform/keyboard_map.hpp"

namespace testing_support {

inline std::string DescribeForProgram(const std::vector<host::InputEvent>& events) {
  pc::KeyTranslator translator;
  std::string text;
  const auto add = [&text](const std::string& word) {
    if (!text.empty()) text += ' ';
    text += word;
  };
  for (const host::InputEvent& event : events) {
    switch (event.kind) {
      case host::InputEvent::Kind::kMouseButtons:
        add(std::string("b").append(std::to_string(event.buttons)));
        continue;
      case host::InputEvent::Kind::kQuit:
        add("q");
        continue;
      case host::InputEvent::Kind::kKey:
      case host::InputEvent::Kind::kText:
        break;
    }
    const pc::KeyMeaning meaning = translator.Translate(event);
    if (meaning.kind == pc::KeyMeaning::Kind::kQuit) add("q");
    if (meaning.kind != pc::KeyMeaning::Kind::kKeystroke) continue;
    add(meaning.stroke.character != 0
            ? std::string("c").append(std::to_string(meaning.stroke.character))
            : std::string("e").append(std::to_string(meaning.stroke.scan_code)));
  }
  return text;
}

}  // namespace testing_support
