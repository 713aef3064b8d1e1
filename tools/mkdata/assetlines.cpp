// Reading a text asset line by line, with the line numbers that error messages name.
#include "assetlines.h"

#include <fstream>

namespace mkdata {

std::vector<AssetLine> readAssetLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot be read");
  std::vector<AssetLine> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back({++number, text});
  }
  return lines;
}

void assetError(const std::string& path, int line, const std::string& message) {
  throw AssetError(path + ":" + std::to_string(line) + ": " + message);
}

}  // namespace mkdata
