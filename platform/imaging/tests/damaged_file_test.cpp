// Every cut and many single-byte changes of small pictures of each kind: the loader
// answers a defined status and never crashes, overruns or leaks (run it under the
// sanitizers too).
#include <gtest/gtest.h>

#include "platform/imaging/imaging.h"
#include "platform/imaging/tests/picture_fixtures.h"

namespace imaging::testing {
namespace {

// ImgCannotOpen and ImgBadArgument are left out on purpose: the file has just been written and the
// arguments are valid, so either would be a failure of the test.
bool DefinedStatus(int32_t status) {
  return status == ImgOk || status == ImgNotAPicture || status == ImgCorrupt || status == ImgTooLarge ||
         status == ImgNoMemory;
}

// A failed ASSERT returns from this function only, so the loops that call it must ask
// HasFatalFailure themselves.
void LoadAndCheck(const std::string& path, const Bytes& bytes, const std::string& what) {
  WriteTemp(path, bytes);
  const HIMAGE image = ImgLoadFile(TempPath(path).c_str(), 0);
  const int32_t status = ImgGetStatus();
  ASSERT_TRUE(DefinedStatus(status)) << what << ": status " << status;
  // A handle and ImgOk must come together; one without the other fails.
  ASSERT_EQ(image != 0, status == ImgOk) << what;
  if (image != 0) {
    const ImagePixels pixels = PixelsOf(image);
    ASSERT_GT(pixels.width, 0) << what;
    ASSERT_GT(pixels.height, 0) << what;
    ImgClose(image);
  }
}

struct Seed {
  const char* name;
  Bytes bytes;
};

std::vector<Seed> Seeds() {
  BmpLayout palette;
  palette.width = 5;
  palette.height = 4;
  palette.bitCount = 8;
  for (int i = 0; i < 4; ++i) palette.palette.push_back(Rgb{uint8_t(i * 60), 0, 0});
  // Stays within the four palette entries set above.
  palette.value = [](int32_t x, int32_t y) { return uint32_t(x + y) % 4; };
  BmpLayout bilevel = palette;
  bilevel.bitCount = 1;
  // Cut by erasing: GCC 12 at -O3 takes resize() for a growth and reports a false overflow.
  bilevel.palette.erase(bilevel.palette.begin() + 2, bilevel.palette.end());
  // The function copied from the 8-bit layout yields up to 3, but one bit can index only entries 0
  // and 1.
  bilevel.value = [](int32_t x, int32_t) { return uint32_t(x & 1); };
  return {
      {"png", RgbPng(Gradient(9, 7))},
      {"png1", BilevelPng(12, 5, [](int32_t x, int32_t y) { return (x + y) % 2 == 0; })},
      {"jpeg", Jpeg(Gradient(16, 16), 80, JpegKind::Colour)},
      {"jpegp", Jpeg(Gradient(16, 16), 80, JpegKind::Progressive)},
      {"bmp8", BmpFile(palette)},
      {"bmp1", BmpFile(bilevel)},
  };
}

TEST(DamagedFiles, EveryCutIsAnsweredSafely) {
  for (const Seed& seed : Seeds()) {
    // Runs from the empty file up to one byte short of the whole, so the undamaged picture is not
    // among the cuts.
    for (size_t keep = 0; keep < seed.bytes.size(); ++keep) {
      const Bytes cut(seed.bytes.begin(), seed.bytes.begin() + std::ptrdiff_t(keep));
      LoadAndCheck("cut.pic", cut, std::string(seed.name) + " cut to " + std::to_string(keep));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(DamagedFiles, EveryChangedByteIsAnsweredSafely) {
  for (const Seed& seed : Seeds()) {
    for (size_t at = 0; at < seed.bytes.size(); ++at) {
      // Zero, all ones, the top bit flipped, and one more, which wraps 255 to 0. A byte 0x41
      // becomes 0x00, 0xFF, 0xC1 and 0x42. A value may equal the original byte; the picture is
      // then intact and ImgOk is still an accepted answer.
      for (uint8_t value :
           {uint8_t(0x00), uint8_t(0xFF), uint8_t(seed.bytes[at] ^ 0x80), uint8_t(seed.bytes[at] + 1)}) {
        Bytes changed = seed.bytes;
        changed[at] = value;
        LoadAndCheck("changed.pic", changed,
                     std::string(seed.name) + " byte " + std::to_string(at) + " = " + std::to_string(value));
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace imaging::testing
