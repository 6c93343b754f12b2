// What a metafile holds: the drawing calls made on a recording DC, in logical units,
// with copies of the objects they select (the objects themselves may be gone by playback).
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/gdi/objects.h"

namespace gdi::detail {

enum class MetaOp : uint8_t {
  SetMapMode, SetWindowOrg, SetWindowExt, SetViewportOrg, SetViewportExt, SaveDC, RestoreDC,
  SetTextColor, SetBkColor, SetBkMode, SetTextAlign,
  SelectPen, SelectBrush, SelectFont,
  PatBlt, FillRect, Rectangle, Ellipse, Polygon, MoveTo, LineTo, SetPixel,
  ExtTextOut, DrawText,
};

struct MetaRecord {
  MetaOp op;
  int32_t args[8];
  uint32_t payload;       // index of the record's object, or first text character / point
  uint32_t payloadCount;  // number of text characters or points
};

struct MetafileData {
  std::vector<MetaRecord> records;
  std::vector<char16_t> text;
  std::vector<POINT> points;
  std::vector<int32_t> spacing;  // ExtTextOut character advances, one per text character
  std::vector<LOGPEN> pens;
  std::vector<LOGBRUSH> brushes;
  std::vector<LOGFONTW> fonts;
};

inline bool IsRecording(const DcObject* dc) { return dc && dc->kind == DcKind::Metafile && dc->recording; }

inline MetaRecord& Record(DcObject* dc, MetaOp op, std::initializer_list<int32_t> args, uint32_t payload = 0,
                          uint32_t payloadCount = 0) {
  MetaRecord r{};
  r.op = op;
  int i = 0;
  for (int32_t a : args) {
    if (i < 8) r.args[i++] = a;
  }
  r.payload = payload;
  r.payloadCount = payloadCount;
  dc->recording->records.push_back(r);
  return dc->recording->records.back();
}

inline void RecordIfMetafile(DcObject* dc, MetaOp op, std::initializer_list<int32_t> args) {
  if (IsRecording(dc)) Record(dc, op, args);
}

}  // namespace gdi::detail
