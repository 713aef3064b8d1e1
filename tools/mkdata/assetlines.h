// Reading a text asset line by line, with the line numbers that error messages name.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace mkdata {

struct AssetLine {
  int number;        // from 1
  std::string text;  // without the line end (LF or CR LF)
};

// All lines of the asset file; a missing or unreadable file raises AssetError.
std::vector<AssetLine> readAssetLines(const std::string& path);

struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Raises AssetError "PATH:LINE: MESSAGE".
[[noreturn]] void assetError(const std::string& path, int line, const std::string& message);

}  // namespace mkdata
