// The program's calls into the page (src/host/web/page_imports.hpp). The page
// object, Module.palominka, is made by page/boot.js before the program loads.
// The two waits put the program's stack aside (Asyncify) until the page
// wakes it.

mergeInto(LibraryManager.library, {
  palominka_sleep_until: function (deadlineMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['palominka'].sleepUntil(deadlineMs, wakeUp);
    });
  },
  palominka_wait_for_event: function (maxMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['palominka'].waitForEvent(maxMs, wakeUp);
    });
  },
  palominka_request_frame: function () {
    Module['palominka'].showPicture();
  },
  palominka_wake_audio: function () {
    return Module['palominka'].wakeAudio() ? 1 : 0;
  },
  palominka_program_ended: function (exitCode) {
    Module['palominka'].programEnded(exitCode);
  },
});
