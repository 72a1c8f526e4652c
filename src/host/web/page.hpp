#pragma once
// What lives as long as the page, across runs of the program: the picture on
// the canvas, the speaker and the input waiting for the program. The page
// reaches it through the functions of page_exports.cpp.

#include "host/common/input_queue.hpp"
#include "host/web/page_screen.hpp"
#include "host/web/page_speaker.hpp"

namespace host::web {

struct Page {
  PageScreen screen;
  PageSpeaker speaker;
  common::InputQueue input;
};

Page& ThePage();

}  // namespace host::web
