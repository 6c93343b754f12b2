/*
 * Keeps one process-wide count that constructors raise and destructors lower, so wait cursors can
 * nest.
 */
#include "platform/appframe/wait_cursor.h"

namespace appframe {
namespace {

int& Depth() {
  static int depth = 0;
  return depth;
}

}  // namespace

CWaitCursor::CWaitCursor() { ++Depth(); }
CWaitCursor::~CWaitCursor() { --Depth(); }
int WaitCursorDepth() { return Depth(); }

}  // namespace appframe
