// One page as a PDF document, written with cairo (loaded at the first page): pictures
// drawn into boxes of the page, every pixel a sharp square.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vemo {

// A picture of 0xRRGGBB pixels, row by row from the top.
struct PdfPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// A picture in its box on the page, in points (1/72 inch) from the page's top left
// corner. Each of its pixels goes into the document as repeat x repeat pixels, so that a
// printer that smooths pictures keeps the squares.
struct PdfImage {
  const PdfPicture* picture = nullptr;
  double x = 0, y = 0, width = 0, height = 0;
  int repeat = 1;
};

// The page of `width` x `height` points with the images as a PDF document in `pdf`, its
// title `title` (UTF-8). False with nothing in `pdf` when cairo is not installed or fails.
bool writePdfPage(double width, double height, std::span<const PdfImage> images,
                  const std::string& title, std::vector<uint8_t>& pdf);

}  // namespace vemo
