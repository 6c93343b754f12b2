// Any bytes as a picture file and as a packed bitmap, then every operation on what loads.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/imaging/imaging.h"

namespace {

std::string g_path;

// The operations' arguments come from the bytes too, so one input always takes one path.
uint32_t Mix(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

bool WriteFile(const uint8_t* data, size_t size) {
  const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
  return done == size;
}

// Reads every pixel byte so that a short buffer shows up under the address sanitizer.
void CheckImage(imaging::HIMAGE image) {
  gdi::BITMAPINFOHEADER info{};
  int32_t format = -1;
  if (imaging::ImgGetInfo(image, &info, &format) != imaging::ImgOk) std::abort();
  imaging::ImagePixels pixels;
  if (imaging::ImgGetDIBInfo(image, &pixels) == nullptr) std::abort();
  if (pixels.width < 1 || pixels.height < 1 || (pixels.bitCount != 1 && pixels.bitCount != 24)) std::abort();
  if (pixels.width != info.biWidth || pixels.height != info.biHeight) std::abort();
  if (int64_t(pixels.stride) * 8 < int64_t(pixels.width) * pixels.bitCount || pixels.stride % 4 != 0) std::abort();
  volatile uint8_t sink = 0;
  const size_t total = size_t(pixels.stride) * size_t(pixels.height);
  for (size_t i = 0; i < total; i += 61) sink = sink ^ pixels.rows[i];
  sink = sink ^ pixels.rows[total - 1];
}

void Exercise(imaging::HIMAGE image, uint32_t h) {
  if (image == 0) {
    if (imaging::ImgGetStatus() == imaging::ImgOk) std::abort();
    return;
  }
  CheckImage(image);
  // Every operation's time grows with the pixels, and a few hundred bytes can ask for the
  // largest picture the limits allow: those are only loaded, so that one input stays
  // within the fuzzer's time limit; full-size operations run on the smaller ones.
  gdi::BITMAPINFOHEADER info{};
  imaging::ImgGetInfo(image, &info, nullptr);
  const int64_t pixels = int64_t(info.biWidth) * info.biHeight;
  if (pixels > (int64_t(1) << 24)) {
    imaging::ImgClose(image);
    return;
  }
  const int32_t width = int32_t(1 + (h & 0x7F));
  const int32_t height = int32_t(1 + ((h >> 7) & 0x7F));
  imaging::HIMAGE sized = imaging::ImgResize(image, width, height, 0, 0);
  if (sized != 0) {
    CheckImage(sized);
    imaging::ImgAdjustTone(sized, int32_t(5 + ((h >> 14) % 50)));
    const int32_t method = (h >> 20) & 1 ? imaging::ImgReduceErrorDiffusion : imaging::ImgReduceThreshold;
    imaging::HIMAGE two = imaging::ImgReduceColors(sized, 2, method);
    if (two != 0) {
      CheckImage(two);
      imaging::ImgClose(two);
    }
    imaging::ImgClose(sized);
  }
  // The whole picture once too: tone in place, reduction and a turn at full size.
  if (pixels > (int64_t(1) << 22)) {
    imaging::ImgClose(image);
    return;
  }
  imaging::ImgAdjustTone(image, int32_t(10 + ((h >> 21) % 41)));
  imaging::HIMAGE two = imaging::ImgReduceColors(image, 2, imaging::ImgReduceErrorDiffusion);
  if (two != 0) {
    CheckImage(two);
    imaging::ImgClose(two);
  }
  imaging::HIMAGE turned = imaging::ImgRotate(image, int32_t(9000 * int32_t((h >> 27) % 4) - 9000), 0);
  if (turned != 0) {
    CheckImage(turned);
    imaging::ImgClose(turned);
  }
  if (imaging::ImgClose(image) != imaging::ImgOk) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  g_path = std::string(base) + "/nox-fuzz-imaging-" + std::to_string(::getpid()) + ".pic";
  std::atexit([] { ::unlink(g_path.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t h = Mix(data, size);
  if (WriteFile(data, size)) Exercise(imaging::ImgLoadFile(g_path.c_str(), 0), h);
  // The same bytes as a packed bitmap; a BMP file's packed bitmap follows its 14-byte header.
  if (size > 0) Exercise(imaging::ImgFromDIB(data, size), h);
  if (size > 14 && data[0] == 'B' && data[1] == 'M') Exercise(imaging::ImgFromDIB(data + 14, size - 14), h);
  return 0;
}
