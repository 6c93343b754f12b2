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
  PatBlt, FillRect, Rectangle, Ellipse, Polygon, PolygonCopies, MoveTo, LineTo, SetPixel,
  ExtTextOut, DrawText,
};

// One recorded call; its arguments are MetafileData::args[first, ...), as many as the call
// takes. A PatBlt record holds its raster operation, and its rectangles are
// MetafileData::rects[payload, payload + payloadCount): consecutive PatBlts with one
// operation share a record. A PolygonCopies record holds the shape's point count; its
// points are the shape followed by the origins.
struct MetaRecord {
  MetaOp op;
  uint32_t first;         // index of the first argument
  uint32_t payload;       // index of the record's object, or first text character / point / rectangle
  uint32_t payloadCount;  // number of text characters, points or rectangles
};

struct MetafileData {
  std::vector<MetaRecord> records;
  std::vector<int32_t> args;
  std::vector<char16_t> text;
  std::vector<POINT> points;
  std::vector<RECT> rects;  // PatBlt corners, logical units
  std::vector<int32_t> spacing;  // ExtTextOut character advances, one per text character
  std::vector<LOGPEN> pens;
  std::vector<LOGBRUSH> brushes;
  std::vector<LOGFONTW> fonts;
};

inline bool IsRecording(const DcObject* dc) { return dc && dc->kind == DcKind::Metafile && dc->recording; }

inline void Record(DcObject* dc, MetaOp op, std::initializer_list<int32_t> args, uint32_t payload = 0,
                   uint32_t payloadCount = 0) {
  MetafileData& m = *dc->recording;
  m.records.push_back(MetaRecord{op, uint32_t(m.args.size()), payload, payloadCount});
  m.args.insert(m.args.end(), args);
}

inline void RecordIfMetafile(DcObject* dc, MetaOp op, std::initializer_list<int32_t> args) {
  if (IsRecording(dc)) Record(dc, op, args);
}

// Appends the rectangles (corners) to the last record when that is a PatBlt with the same
// operation.
inline void RecordPatBlt(DcObject* dc, const RECT* rects, size_t count, DWORD rop) {
  MetafileData& m = *dc->recording;
  if (m.records.empty() || m.records.back().op != MetaOp::PatBlt || m.args[m.records.back().first] != int32_t(rop)) {
    Record(dc, MetaOp::PatBlt, {int32_t(rop)}, uint32_t(m.rects.size()));
  }
  m.rects.insert(m.rects.end(), rects, rects + count);
  m.records.back().payloadCount += uint32_t(count);
}

// The index of the brush in the recording's list, stored once for a run of equal brushes.
inline uint32_t RecordedBrush(DcObject* dc, const LOGBRUSH& brush) {
  std::vector<LOGBRUSH>& brushes = dc->recording->brushes;
  if (brushes.empty() || brushes.back().lbStyle != brush.lbStyle || brushes.back().lbColor != brush.lbColor) {
    brushes.push_back(brush);
  }
  return uint32_t(brushes.size() - 1);
}

// The calls on a DC whose handle is already resolved (playback resolves it once); a
// recording DC records them. rects are logical corners (PatBlt's x + width, y + height).
BOOL PatBltOn(DcObject& dc, const RECT* rects, size_t count, DWORD rop);
BOOL FillRectOn(DcObject& dc, const RECT& rect, const LOGBRUSH& brush);

}  // namespace gdi::detail
