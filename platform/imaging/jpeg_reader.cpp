// JPEG through libjpeg-turbo. The library reports fatal errors by a long jump; the
// functions that set the jump point hold only plain C data, so nothing with a destructor
// is ever jumped over. The pixel buffer is allocated between those steps.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/imaging/decoders.h"

namespace imaging::detail {
namespace {

// Progressive files can ask for a scan per coefficient bit; real ones have a dozen.
constexpr int kMaxScans = 500;
// Enough for the coefficient buffers of the largest progressive picture the limits allow.
constexpr long kMaxDecoderMemory = 1L << 30;

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so the library's pointer is ours too
  std::jmp_buf jump;
  bool truncated;
  bool tooManyScans;
};

[[noreturn]] void OnFatalError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

// Warnings are not printed; a file cut short counts as damaged.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (errors->manager.msg_code == JWRN_JPEG_EOF) errors->truncated = true;
  errors->manager.num_warnings++;
}

void OnProgress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) {
    reinterpret_cast<JpegErrors*>(cinfo->err)->tooManyScans = true;
    OnFatalError(cinfo);
  }
}

int32_t StatusOfFatalError(const JpegErrors& errors) {
  if (errors.tooManyScans) return ImgCorrupt;
  const int code = errors.manager.msg_code;
  if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE) return ImgTooLarge;
  return ImgCorrupt;
}

int32_t ReadHeader(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data, size_t size) {
  if (setjmp(errors->jump)) return StatusOfFatalError(*errors);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return ImgCorrupt;
  return ImgOk;
}

int32_t ReadRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, uint8_t* rows, size_t stride) {
  if (setjmp(errors->jump)) return StatusOfFatalError(*errors);
  cinfo->out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3) return ImgCorrupt;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = rows + stride * cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return ImgCorrupt;
  }
  jpeg_finish_decompress(cinfo);
  return ImgOk;
}

int32_t PelsPerMeter(const jpeg_decompress_struct& cinfo, unsigned density) {
  if (cinfo.density_unit == 1) return int32_t(density * 10000 / 254);  // dots per inch
  if (cinfo.density_unit == 2) return int32_t(density * 100);          // dots per centimetre
  return 0;
}

int32_t DecodeWithDecompressor(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data, size_t size,
                               Picture& out) {
  int32_t status = ReadHeader(cinfo, errors, data, size);
  if (status != ImgOk) return status;
  if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) return ImgNotAPicture;
  status = AllocatePicture(out, int32_t(cinfo->image_width), int32_t(cinfo->image_height), 24);
  if (status != ImgOk) return status;
  status = ReadRows(cinfo, errors, out.rows.data(), size_t(out.stride));
  if (status == ImgOk && errors->truncated) status = ImgCorrupt;
  out.xPelsPerMeter = PelsPerMeter(*cinfo, cinfo->X_density);
  out.yPelsPerMeter = PelsPerMeter(*cinfo, cinfo->Y_density);
  RefreshHeader(out);
  return status;
}

int32_t CreateDecompressor(jpeg_decompress_struct* cinfo, JpegErrors* errors) {
  if (setjmp(errors->jump)) return ImgNoMemory;
  jpeg_create_decompress(cinfo);
  return ImgOk;
}

}  // namespace

int32_t DecodeJpeg(const uint8_t* data, size_t size, Picture& out) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return ImgNotAPicture;
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnFatalError;
  errors.manager.emit_message = OnMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;

  int32_t status = CreateDecompressor(&cinfo, &errors);
  if (status != ImgOk) return status;
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  status = DecodeWithDecompressor(&cinfo, &errors, data, size, out);
  jpeg_destroy_decompress(&cinfo);
  out.format = ImgFormatJpeg;
  return status;
}

}  // namespace imaging::detail
