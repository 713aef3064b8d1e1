// Printer streams as vemo-prnview reads them: any bytes decode to a picture of at most
// the largest size or are refused with a message.
#include <span>

#include "fuzz_common.h"
#include "print/prnstream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  PrintPreview preview;
  std::string error;
  const bool ok = decodePrinterStream(std::span<const uint8_t>(data, size), preview, error);
  if (!ok) {
    fuzz::check(!error.empty(), "a refused stream says why");
    return 0;
  }
  fuzz::check(preview.width > 0 && preview.height > 0 && preview.width <= kMaxPreviewDots &&
                  preview.height <= kMaxPreviewDots,
              "a picture within the largest size");
  fuzz::check(preview.dots.size() == size_t(preview.width) * size_t(preview.height),
              "one dot a pixel");
  return 0;
}
