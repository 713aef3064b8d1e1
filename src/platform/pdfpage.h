// One page as a PDF document, written with cairo (loaded at the first page): a picture
// drawn into a box of the page with every pixel a sharp square, and one line of caption.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vemo {

// A picture of 0xRRGGBB pixels, row by row from the top.
struct PdfPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Where things go on the page, in points (1/72 inch) from its top left corner.
struct PdfPageLayout {
  double pageWidth = 0, pageHeight = 0;
  double x = 0, y = 0, width = 0, height = 0;  // the picture's box
  int repeat = 1;  // each picture pixel goes into the document as repeat x repeat pixels
  double captionX = 0, captionBaseline = 0, captionSize = 9;
};

// The page as a PDF document in `pdf`; `caption` and `title` are UTF-8. False with
// nothing in `pdf` when cairo is not installed or fails.
bool writePdfPage(const PdfPicture& picture, const PdfPageLayout& layout,
                  const std::string& caption, const std::string& title, std::vector<uint8_t>& pdf);

}  // namespace vemo
