// vemo-prnview FILE.PRN OUT.png: the dots a printer stream of Vemo's raster output would
// print, as a black-and-white PNG of one pixel per dot. Exit status 0 when the picture
// is written (or --help, --version answered), 1 when the stream is refused or a file
// cannot be read or written, 2 for a faulty command line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "print/prnstream.h"
#include "vemo_version.h"

namespace {

// The whole file, or false when it cannot be read (a directory, a read error).
bool readFile(const char* path, std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0)
    bytes.insert(bytes.end(), block, block + got);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

constexpr const char* kUsage =
    "usage: vemo-prnview FILE.PRN OUT.png\n"
    "Writes the dots that Vemo's printer file FILE.PRN (e.g. LPT1.PRN) would print as a\n"
    "black-and-white PNG, one pixel a dot.\n"
    "  --help      this text\n"
    "  --version   the version\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::cout << "vemo-prnview " << vemo::kVemoVersion << "\n";
    return 0;
  }
  if (argc != 3 || first.starts_with("-") || std::string(argv[2]).starts_with("-")) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!readFile(argv[1], bytes)) {
    std::cerr << "vemo-prnview: cannot read " << argv[1] << "\n";
    return 1;
  }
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
