// QR Code encoder: bytes and options in, module matrix (or a result code) out.
#pragma once

#include <cstdint>
#include <span>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/common/reed_solomon.h"
#include "barcode/matrix/qr/qr_code_tables.h"

namespace matrix::qr {

struct QrOptions {
  int32_t mode = kModeByte;  // QrMode; other values are refused
  int32_t level = kLevelL;   // 0..3; above 3 counts as H
  int32_t forcedMask = -1;   // 0..7, or -1 to choose the best-scoring mask
  int32_t eci = 0;           // 1..127: an ECI designator before the data (26: UTF-8); 0 none
  bool fnc1First = false;    // FNC1 in first position: the data is a GS1 element string
  bool asciiBetweenKanji = false;  // Kanji mode only: ASCII runs between the Kanji go in byte mode
};

struct QrSymbol {
  int32_t version = 0;
  int32_t mask = -1;
  int32_t scores[8] = {};  // penalty of every mask when it was chosen automatically
  ModuleMatrix modules;    // the finished symbol, SymbolSize(version) square
};

// True when the bytes are Shift JIS characters that Kanji mode holds, with or without
// ASCII between them (at least one Kanji mode character).
bool HoldsKanjiAndAscii(std::span<const uint8_t> shiftJis);
// The data bits of those bytes as Kanji and byte mode segments (counts as in versions
// 1 to 9); -1 when they are not such bytes.
int32_t KanjiAndAsciiBits(std::span<const uint8_t> shiftJis);

// The version Encode would choose for the bytes; 0 when it would refuse them.
int32_t SmallestVersion(std::span<const uint8_t> bytes, const QrOptions& options);

// An ECI header and FNC1 when asked for, then one segment of one mode (or Kanji and
// ASCII segments), in the smallest version that holds them. Returns kMatrixOk, or
// kMatrixInvalidType (mode), kMatrixInvalidCharacter (a byte outside the mode),
// kMatrixQrTooLong (beyond version 40), kMatrixInvalidParameters (negative level) or
// kMatrixCreateFailed (the error correction refused a block).
MatrixResult Encode(std::span<const uint8_t> bytes, const QrOptions& options, QrSymbol* symbol);

// The step after the data codewords: splits `data` (DataCodewords(version, level) long)
// into the version's blocks, adds each block's check codewords with `rs` and interleaves
// all into `final` (TotalCodewords(version) long). kMatrixCreateFailed when rs refuses a
// block, which only an encoder of another shape than the level's does.
MatrixResult InterleaveBlocks(std::span<const uint8_t> data, int32_t version, QrLevel level,
                              const ReedSolomonEncoder& rs, std::span<uint8_t> final);

}  // namespace matrix::qr
