// Metafiles: a recording DC, and playback of its records onto any DC through that DC's
// current mapping. The recording's own mapping calls act on the target as they come, so a
// recording that sets its window extent is stretched onto the viewport the caller chose.
#include <vector>

#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/objects.h"

namespace gdi {

using namespace detail;

HDC CreateMetaFileW(const char16_t* file) {
  if (file != nullptr) return 0;  // memory metafiles only
  HDC hdc = NewDc(DcKind::Metafile, 96, 96, DT_METAFILE);
  if (DcObject* dc = FindDc(hdc)) {
    dc->recording = std::make_shared<MetafileData>();
    // Room for a bar code's worth of calls, so that recording rarely reallocates.
    dc->recording->records.reserve(64);
    dc->recording->args.reserve(256);
    dc->recording->rects.reserve(1024);
  }
  return hdc;
}

HMETAFILE CloseMetaFile(HDC metafileDC) {
  DcObject* dc = FindDc(metafileDC);
  if (!IsRecording(dc)) return 0;
  auto metafile = std::make_unique<MetafileObject>();
  metafile->data = std::move(dc->recording);
  HandleTable::Instance().Remove(metafileDC);
  return HandleTable::Instance().Add(ObjectKind::Metafile, std::move(metafile));
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  if (!Find<MetafileObject>(metafile)) return 0;
  return HandleTable::Instance().Remove(metafile) ? 1 : 0;
}

namespace {

// Objects made during one playback; the target gets its own objects back at the end.
class PlaybackObjects {
 public:
  PlaybackObjects(HDC hdc, const DcState& state) : hdc_(hdc), pen_(state.pen), brush_(state.brush), font_(state.font) {}
  ~PlaybackObjects() {
    SelectObject(hdc_, pen_);
    SelectObject(hdc_, brush_);
    SelectObject(hdc_, font_);
    // Saved states of the target never hold these: RestoreDC below the start is refused.
    for (HGDIOBJ h : made_) DeleteObject(h);
  }
  void Select(HGDIOBJ object) {
    if (!object) return;
    made_.push_back(object);
    SelectObject(hdc_, object);
  }

 private:
  HDC hdc_;
  HGDIOBJ pen_, brush_, font_;
  std::vector<HGDIOBJ> made_;
};

void PlayRecord(HDC hdc, DcObject& dc, const MetafileData& m, const MetaRecord& r, PlaybackObjects& objects,
                size_t startDepth) {
  const int32_t* a = m.args.data() + r.first;
  switch (r.op) {
    case MetaOp::SetMapMode: SetMapMode(hdc, a[0]); break;
    case MetaOp::SetWindowOrg: SetWindowOrgEx(hdc, a[0], a[1], nullptr); break;
    case MetaOp::SetWindowExt: SetWindowExtEx(hdc, a[0], a[1], nullptr); break;
    case MetaOp::SetViewportOrg: SetViewportOrgEx(hdc, a[0], a[1], nullptr); break;
    case MetaOp::SetViewportExt: SetViewportExtEx(hdc, a[0], a[1], nullptr); break;
    case MetaOp::SaveDC: SaveDC(hdc); break;
    case MetaOp::RestoreDC: {
      const int64_t level = int64_t(dc.saved.size()) + 1 + a[0];
      if (level > int64_t(startDepth)) RestoreDC(hdc, a[0]);
      break;
    }
    case MetaOp::SetTextColor: SetTextColor(hdc, COLORREF(a[0])); break;
    case MetaOp::SetBkColor: SetBkColor(hdc, COLORREF(a[0])); break;
    case MetaOp::SetBkMode: SetBkMode(hdc, a[0]); break;
    case MetaOp::SetTextAlign: SetTextAlign(hdc, UINT(a[0])); break;
    case MetaOp::SelectPen: {
      const LOGPEN& p = m.pens[r.payload];
      objects.Select(CreatePen(int32_t(p.lopnStyle), p.lopnWidth.x, p.lopnColor));
      break;
    }
    case MetaOp::SelectBrush: objects.Select(CreateBrushIndirect(&m.brushes[r.payload])); break;
    case MetaOp::SelectFont: objects.Select(CreateFontIndirectW(&m.fonts[r.payload])); break;
    case MetaOp::PatBlt: PatBltOn(dc, m.rects.data() + r.payload, r.payloadCount, DWORD(a[0])); break;
    case MetaOp::FillRect: FillRectOn(dc, RECT{a[0], a[1], a[2], a[3]}, m.brushes[r.payload]); break;
    case MetaOp::Rectangle: Rectangle(hdc, a[0], a[1], a[2], a[3]); break;
    case MetaOp::Ellipse: Ellipse(hdc, a[0], a[1], a[2], a[3]); break;
    case MetaOp::Polygon: Polygon(hdc, m.points.data() + r.payload, int32_t(r.payloadCount)); break;
    case MetaOp::PolygonCopies:
      PolygonCopies(hdc, m.points.data() + r.payload, a[0], m.points.data() + r.payload + a[0],
                    int32_t(r.payloadCount) - a[0]);
      break;
    case MetaOp::MoveTo: MoveToEx(hdc, a[0], a[1], nullptr); break;
    case MetaOp::LineTo: LineTo(hdc, a[0], a[1]); break;
    case MetaOp::SetPixel: SetPixel(hdc, a[0], a[1], COLORREF(a[2])); break;
    case MetaOp::ExtTextOut: {
      RECT rect{a[3], a[4], a[5], a[6]};
      const int32_t* spacing = a[7] ? m.spacing.data() + r.payload : nullptr;
      ExtTextOutW(hdc, a[0], a[1], UINT(a[2]), (a[2] & (ETO_OPAQUE | ETO_CLIPPED)) ? &rect : nullptr,
                  m.text.data() + r.payload, r.payloadCount, spacing);
      break;
    }
    case MetaOp::DrawText: {
      RECT rect{a[0], a[1], a[2], a[3]};
      DrawTextW(hdc, m.text.data() + r.payload, int32_t(r.payloadCount), &rect, UINT(a[4]));
      break;
    }
  }
}

}  // namespace

BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile) {
  DcObject* dc = FindDc(hdc);
  MetafileObject* object = Find<MetafileObject>(metafile);
  if (!dc || !object || dc->recording == object->data) return 0;
  // Holding the data keeps it alive even if a record's call were to delete the metafile.
  std::shared_ptr<const MetafileData> data = object->data;
  const size_t startDepth = dc->saved.size();
  PlaybackObjects objects(hdc, dc->state);
  for (const MetaRecord& r : data->records) PlayRecord(hdc, *dc, *data, r, objects, startDepth);
  return 1;
}

}  // namespace gdi
