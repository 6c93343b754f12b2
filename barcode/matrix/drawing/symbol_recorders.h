// The four symbologies in the engine: each one's options from the record and its drawing
// of the encoded symbol into the recording. The dispatcher runs the pure encoder between
// the two (EncodeAndRecord), the same way for all.
#pragma once

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/datamatrix/data_matrix_encoder.h"
#include "barcode/matrix/maxicode/maxicode_encoder.h"
#include "barcode/matrix/pdf417/pdf417_encoder.h"
#include "barcode/matrix/qr/qr_code_encoder.h"
#include "barcode/matrix/symbol_request.h"

namespace matrix {

// Each drawing sizes the symbol (filling *outcome), sets up the recording
// (SetUpSymbolRecording) and records the symbol into it; nothing useful is recorded on
// failure.
qr::QrOptions QrOptionsFor(const SymbolRequest& request);
MatrixResult RecordQrCodeSymbol(gdi::HDC recording, const qr::QrSymbol& symbol, const SymbolRequest& request,
                                SymbolOutcome* outcome);

datamatrix::DataMatrixOptions DataMatrixOptionsFor(const SymbolRequest& request);
MatrixResult RecordDataMatrixSymbol(gdi::HDC recording, const datamatrix::DataMatrixSymbol& symbol,
                                    const SymbolRequest& request, SymbolOutcome* outcome);

pdf417::Pdf417Options Pdf417OptionsFor(const SymbolRequest& request);
MatrixResult RecordPdf417Symbol(gdi::HDC recording, const pdf417::Pdf417Symbol& symbol, const SymbolRequest& request,
                                SymbolOutcome* outcome);

maxicode::MaxiCodeOptions MaxiCodeOptionsFor(const SymbolRequest& request);
MatrixResult RecordMaxiCodeSymbol(gdi::HDC recording, const maxicode::MaxiCodeSymbol& symbol,
                                  const SymbolRequest& request, SymbolOutcome* outcome);

}  // namespace matrix
