#include "platform/appframe/document.h"

#include "platform/appframe/string_table.h"

namespace appframe {

bool CFrameWnd::LoadFrame(unsigned resource_id) {
  // The first field of the template's string is the window title.
  const std::string_view strings = LoadAnsiString(resource_id);
  title_ = std::string(strings.substr(0, strings.find('\n')));
  return OnCreate();
}

}  // namespace appframe
