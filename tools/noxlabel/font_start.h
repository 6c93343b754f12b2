// fontconfig's start-up (the user's configuration and the font caches, about 5 ms, the
// largest part of printing one label) on a thread of its own, while noxlabel reads the
// description and opens the printer. Every fontconfig call of the program, its own
// face check and the label library's fonts alike, comes after Wait(): noxlabel checks
// the faces of every font and bar code text before the library draws one.
#pragma once

namespace noxlabel {

class FontStart {
 public:
  // Starts it once in the process; later calls do nothing. Until Wait() returns, no
  // thread may change the environment, which fontconfig reads.
  static void Begin();
  // Returns when it is done (at once when it never began). A thread begun and never
  // waited for is waited for at exit, and fontconfig's data is released then (FcFini).
  static void Wait();

  // The user's configuration (the one FcInit would read, FONTCONFIG_FILE and the like
  // honoured) with its fonts, made current. Skips what only lists the configuration
  // files fontconfig ships unused (their descriptions, for fc-conflist); where that
  // cannot be had (no cache folder, debugging with FC_DEBUG) it is FcInit itself.
  // False when fontconfig cannot start at all.
  static bool LoadConfiguration();
};

}  // namespace noxlabel
