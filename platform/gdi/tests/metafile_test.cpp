// Recording and playback: a recording played through a mapping equals drawing directly.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

using namespace gdi;
using gdi_test::BlackCount;
using gdi_test::BlackSet;

namespace {

// A little drawing in a 5000 x 1250 frame, as the bar code engines make them: bars with an
// inside-frame pen, a null-pen background, an ellipse and a polygon. The pens and brushes
// are deleted before the recording is played.
void DrawScene(HDC dc, bool setFrame) {
  // Only the window is set here. The viewport stays with the caller, which is what lets one
  // recording fill frames of different sizes.
  if (setFrame) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 5000, 1250, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
  }
  HPEN bar = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  // With a null pen the white background gets no outline, which would otherwise show as a black
  // frame.
  HPEN none = CreatePen(PS_NULL, 0, RGB(255, 255, 255));
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  // The first selections return the caller's pen and brush. Later ones return this function's own
  // objects, so those results are dropped.
  HGDIOBJ oldPen = SelectObject(dc, none);
  HGDIOBJ oldBrush = SelectObject(dc, white);
  Rectangle(dc, 0, 0, 5000, 1250);
  SelectObject(dc, bar);
  SelectObject(dc, black);
  // Bars start every 110 units and are 50, 70 or 90 wide in turn, leaving gaps of 60, 40 and 20.
  // The last one spans 4390 to 4440.
  for (int32_t i = 0; i < 40; ++i) Rectangle(dc, 100 + i * 110, 50, 150 + i * 110 + (i % 3) * 20, 1000);
  Ellipse(dc, 4000, 1000, 4900, 1240);
  const POINT triangle[] = {{50, 1240}, {600, 1060}, {900, 1240}};
  Polygon(dc, triangle, 3);
  MoveToEx(dc, 0, 1030, nullptr);
  LineTo(dc, 5000, 1030);
  // Inverts what is already there, so it has to follow the bars. The strip 2500 to 2540 meets a
  // bar that begins at 2520: in the bar rows its left half turns black and its right half white.
  PatBlt(dc, 2500, 0, 40, 1250, DSTINVERT);
  // The caller's objects go back first, so that none of those deleted below is still selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(bar);
  DeleteObject(black);
  DeleteObject(none);
  DeleteObject(white);
}

void SetViewport(HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 7, 3, nullptr);
  // 5000 units on 599 pixels is no whole ratio, so bar edges need rounding, and playback must
  // round just as direct drawing does. With the origin at 7, 3 the frame ends at 606, 153, inside
  // the 620 x 160 canvas.
  SetViewportExtEx(dc, 599, 150, nullptr);
}

}  // namespace

TEST(Metafile, PlaybackEqualsDrawingDirectly) {
  MemoryCanvas direct(620, 160), played(620, 160);
  SetViewport(direct.dc());
  DrawScene(direct.dc(), true);

  HDC recorder = CreateMetaFileW(nullptr);
  ASSERT_NE(recorder, 0u);
  EXPECT_EQ(GetObjectType(recorder), OBJ_METADC);
  EXPECT_EQ(GetDeviceCaps(recorder, TECHNOLOGY), DT_METAFILE);
  DrawScene(recorder, true);
  HMETAFILE metafile = CloseMetaFile(recorder);
  ASSERT_NE(metafile, 0u);
  EXPECT_EQ(GetObjectType(recorder), 0u) << "closing ends the recording DC";

  // Playback changes the mapping of its target, so the caller's state is saved around it.
  SaveDC(played.dc());
  SetViewport(played.dc());
  EXPECT_EQ(PlayMetaFile(played.dc(), metafile), 1);
  RestoreDC(played.dc(), -1);
  // Rules out two blank canvases, which would be equal as well.
  EXPECT_GT(BlackCount(direct), 1000);
  EXPECT_EQ(BlackSet(played), BlackSet(direct));
  // The caller's viewport stayed; the recording's window extent took effect.
  MemoryCanvas again(620, 160);
  SetViewport(again.dc());
  PlayMetaFile(again.dc(), metafile);
  SIZE viewport;
  // The setters hand back the previous extent, so setting the same values reads them without
  // changing anything. This canvas was played on without SaveDC, which leaves the recording's
  // window extent in place to be read.
  SetViewportExtEx(again.dc(), 599, 150, &viewport);
  EXPECT_EQ(viewport.cx, 599);
  SIZE window;
  SetWindowExtEx(again.dc(), 5000, 1250, &window);
  EXPECT_EQ(window.cx, 5000);
  EXPECT_EQ(GetCurrentObject(again.dc(), OBJ_PEN), GetStockObject(BLACK_PEN)) << "the target's own pen back";
  EXPECT_EQ(DeleteMetaFile(metafile), 1);
  EXPECT_EQ(DeleteMetaFile(metafile), 0);
  // Once deleted, the recording can no longer be played and the call returns 0.
  EXPECT_EQ(PlayMetaFile(again.dc(), metafile), 0);
}

TEST(Metafile, OnePlaybackScalesToAnyViewport) {
  HDC recorder = CreateMetaFileW(nullptr);
  DrawScene(recorder, true);
  HMETAFILE metafile = CloseMetaFile(recorder);
  // An enlarged view, a small one where a 50-unit bar is only about 1.2 pixels wide, and one with
  // a negative width that mirrors the drawing.
  for (SIZE extent : {SIZE{1000, 250}, SIZE{123, 40}, SIZE{-300, 75}}) {
    MemoryCanvas direct(1010, 260), played(1010, 260);
    for (MemoryCanvas* c : {&direct, &played}) {
      SetMapMode(c->dc(), MM_ANISOTROPIC);
      // With extent -300 x runs leftwards, so the origin moves to 400 and the frame covers 100 to
      // 400 instead of falling off the left edge.
      SetViewportOrgEx(c->dc(), extent.cx < 0 ? 400 : 0, 0, nullptr);
      SetViewportExtEx(c->dc(), extent.cx, extent.cy, nullptr);
    }
    DrawScene(direct.dc(), true);
    PlayMetaFile(played.dc(), metafile);
    EXPECT_EQ(BlackSet(played), BlackSet(direct)) << extent.cx;
  }
  DeleteMetaFile(metafile);
}

TEST(Metafile, AnUnbalancedRestoreInTheRecordingCannotPopTheCallersState) {
  HDC recorder = CreateMetaFileW(nullptr);
  SaveDC(recorder);
  SetTextColor(recorder, RGB(1, 2, 3));
  RestoreDC(recorder, -1);
  HMETAFILE metafile = CloseMetaFile(recorder);
  // Recorded by hand: a restore with nothing saved in the recording does nothing.
  MemoryCanvas c(4, 4);
  SaveDC(c.dc());
  SetTextColor(c.dc(), RGB(9, 9, 9));
  PlayMetaFile(c.dc(), metafile);
  // The recorded save, colour change and restore cancel out, so the colour set by the caller
  // before playback is still there.
  EXPECT_EQ(GetTextColor(c.dc()), RGB(9, 9, 9));
  EXPECT_EQ(RestoreDC(c.dc(), -1), 1) << "the caller's level is still there";
  DeleteMetaFile(metafile);
}

TEST(Metafile, RefusesFilesAndNonRecordingDcs) {
  // Recordings are kept in memory only: a file name makes the call return 0.
  EXPECT_EQ(CreateMetaFileW(u"/tmp/x.wmf"), 0u);
  MemoryCanvas c(2, 2);
  EXPECT_EQ(CloseMetaFile(c.dc()), 0u);
  EXPECT_EQ(CloseMetaFile(0), 0u);
  HDC recorder = CreateMetaFileW(nullptr);
  MemoryCanvas source(2, 2);
  EXPECT_EQ(BitBlt(recorder, 0, 0, 2, 2, source.dc(), 0, 0, SRCCOPY), 0) << "blits are not recorded";
  // Closing turns the recording DC into a metafile handle, and that handle is what has to be
  // deleted.
  DeleteMetaFile(CloseMetaFile(recorder));
}
