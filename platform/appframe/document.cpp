#include "platform/appframe/document.h"

namespace appframe {

// The frame is never shown on a screen, so the title in the template's string is not read.
bool CFrameWnd::LoadFrame(unsigned /*resource_id*/) { return OnCreate(); }

}  // namespace appframe
