// fontconfig's start-up for the program (the user's configuration and the font caches,
// the largest part of printing one label), made once before the program's first
// fontconfig call, its own face check and the label library's fonts alike.
//
// It is what FcInit reads, short of what only lists the configuration files fontconfig
// ships unused (their descriptions, for fc-conflist): about 2 ms less. Started on a
// thread of its own while the description is read it measured slower, not faster, on
// a loaded machine: the fonts are needed within a millisecond of the start.
#pragma once

namespace noxlabel {

class FontStart {
 public:
  // Loads it once in the process; later calls return at once. fontconfig's data is
  // released at exit (FcFini) when it was loaded here.
  static void Ensure();

  // The user's configuration (FONTCONFIG_FILE and the like honoured) with its fonts,
  // made current; where the short start cannot be had (no cache folder, debugging with
  // FC_DEBUG) FcInit itself. False when fontconfig cannot start at all.
  static bool LoadConfiguration();
};

}  // namespace noxlabel
