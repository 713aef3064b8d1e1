// vemo-prnview FILE.PRN OUT.png: the dots a printer stream of Vemo's raster output would
// print, as a black-and-white PNG of one pixel per dot. Exit status 0 when the picture
// is written, 1 when the stream is refused or a file cannot be read or written, 2 for a
// faulty command line.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png.h"
#include "print/prnstream.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vemo-prnview FILE.PRN OUT.png\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "vemo-prnview: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  vemo::PrintPreview preview;
  std::string error;
  if (!vemo::decodePrinterStream(bytes, preview, error)) {
    std::cerr << "vemo-prnview: " << argv[1]
              << " is not a printer stream of Vemo's raster output: " << error << "\n";
    return 1;
  }
  std::vector<uint8_t> png = vemo::encodeBitmapPng(preview.width, preview.height, preview.dots);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A small picture stays in the stream's buffer until the file is closed, and so does
  // a failure to write it.
  out.close();
  if (!out) {
    std::cerr << "vemo-prnview: cannot write " << argv[2] << "\n";
    return 1;
  }
  const char* language = preview.language == vemo::PrintPreview::Language::Pcl ? "PCL" : "ESC/P";
  std::cout << argv[1] << ": " << language << ", " << preview.width << " x " << preview.height
            << " dots\n";
  return 0;
}
