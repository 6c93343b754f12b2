// Document, view and frame window of the single-document application.
#pragma once

#include "platform/appframe/window.h"

namespace appframe {

class CDocument {
 public:
  virtual ~CDocument() = default;
};

class CView : public CWnd {
 public:
  using CWnd::CWnd;
};

class CFrameWnd : public CWnd {
 public:
  // Creates the frame for a template's resources; false when the frame (OnCreate)
  // cannot be made.
  bool LoadFrame(unsigned resource_id);

 protected:
  // The frame's own creation work after the framework's; false fails creation.
  virtual bool OnCreate() { return true; }
};

}  // namespace appframe
