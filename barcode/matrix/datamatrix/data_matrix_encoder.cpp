/*
 * Takes input bytes through to a finished symbol: encode the data, pad it, add check codewords,
 * place the modules. The order is fixed, because the size chosen while encoding sets the pad
 * target, the Reed-Solomon shape and the module layout. Results are stored in the caller's symbol
 * as they arise, so a failure during error correction leaves it partly filled.
 */
#include "barcode/matrix/datamatrix/data_matrix_encoder.h"

#include <algorithm>

#include "barcode/matrix/datamatrix/data_matrix_encodation.h"
#include "barcode/matrix/datamatrix/data_matrix_placement.h"
#include "barcode/verify.h"

namespace matrix::datamatrix {

// Codewords are dealt round the blocks through the whole stream: position p, data or
// check, belongs to block p mod blocks. Where the data does not divide evenly (144 x 144)
// the check codewords therefore start with the block after the last longer one.
MatrixResult AddErrorCorrection(const SymbolSize& size, const std::vector<uint8_t>& data,
                                const ReedSolomonEncoder& rs, std::vector<uint8_t>* out) {
  const int32_t blocks = size.blocks;
  const int32_t ecPerBlock = size.ecCodewords / blocks;
  const int32_t total = size.dataCodewords + size.ecCodewords;
  NOX_VERIFY(size.ecCodewords == ecPerBlock * blocks);  // every block has the same check count
  NOX_VERIFY(data.size() == size_t(size.dataCodewords));
  out->assign(size_t(total), 0);
  std::copy(data.begin(), data.end(), out->begin());
  std::vector<uint8_t> blockData;
  std::vector<uint8_t> blockEc(static_cast<size_t>(ecPerBlock), 0);
  blockData.reserve(size_t(size.dataCodewords / blocks + 1));
  for (int32_t b = 0; b < blocks; ++b) {
    blockData.clear();
    // For 144 x 144, 1558 data codewords over 10 blocks give blocks 0 to 7 156 codewords each and
    // blocks 8 and 9 155.
    for (int32_t p = b; p < size.dataCodewords; p += blocks) blockData.push_back(data[size_t(p)]);
    if (!rs.Encode(blockData, blockEc)) return kMatrixCreateFailed;
    // Finds the block's first check position. With 1558 data codewords and 10 blocks, position
    // 1558 belongs to block 8, 1559 to block 9 and 1560 to block 0.
    int32_t first = size.dataCodewords;
    while (first % blocks != b) ++first;
    for (int32_t j = 0; j < ecPerBlock; ++j) (*out)[size_t(first + j * blocks)] = blockEc[size_t(j)];
  }
  return kMatrixOk;
}

MatrixResult Encode(std::span<const uint8_t> bytes, const DataMatrixOptions& options, DataMatrixSymbol* symbol) {
  if (symbol == nullptr) return kMatrixInvalidParameters;
  SizeRequest request;
  // option1 packs two settings: 5 means rectangular (bit 0) with encodation 5 / 2 = 2, C40.
  request.rectangular = (options.option1 & 1) != 0;
  request.columns = options.columns;
  request.smallestSize = options.option2;
  Encodation encodation;
  if (options.eci < 0 || options.eci > 126) return kMatrixInvalidParameters;
  const MessageHeader header{options.fnc1First, options.eci};
  const MatrixResult result = EncodeData(bytes, options.option1 / 2, request, &encodation, header);
  if (result != kMatrixOk) return result;

  const SymbolSize& size = SizeAt(encodation.sizeIndex);
  symbol->sizeIndex = encodation.sizeIndex;
  symbol->dataCodewords = std::move(encodation.codewords);
  // Must come before error correction, which covers the pads too and expects exactly
  // size.dataCodewords entries.
  AppendPads(&symbol->dataCodewords, size.dataCodewords);
  // The encoder is shaped per block, not per symbol: 144 x 144 asks for 620 / 10 = 62 check
  // codewords.
  const ReedSolomonEncoder& rs =
      ReedSolomonEncoder::For(GaloisField::DataMatrix(), size.ecCodewords / size.blocks, 1);
  const MatrixResult checked = AddErrorCorrection(size, symbol->dataCodewords, rs, &symbol->codewords);
  if (checked != kMatrixOk) return checked;
  PlaceSymbol(size, symbol->codewords, &symbol->modules);
  return kMatrixOk;
}

}  // namespace matrix::datamatrix
