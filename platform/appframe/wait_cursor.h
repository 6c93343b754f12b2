// The wait cursor, shown from construction to destruction. The program has no window
// on screen to show it over, so it is only counted; the count says whether it is on.
#pragma once

namespace appframe {

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// How many wait cursors are open at the moment.
int WaitCursorDepth();

}  // namespace appframe
