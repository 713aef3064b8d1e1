// VEMO3.FNT from assets/mapfont.txt, read by the program's own reader of the font's
// text form (the program carries the same text as its copy of the font).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assetlines.h"
#include "mapmodel/mapfonttext.h"
#include "mkdata.h"

namespace mkdata {

void buildMapFont(const Paths& paths, const std::string& file) {
  std::string asset = (std::filesystem::path(paths.assets) / "mapfont.txt").string();
  std::ifstream in(asset, std::ios::binary);
  if (!in) throw AssetError(asset + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  vemo::MapFontBytes font;
  try {
    font = vemo::parseMapFontText(text.str());
  } catch (const vemo::MapFontTextError& e) {
    assetError(asset, e.line, e.what());
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
  out.close();
  if (!out) throw AssetError(file + ": cannot be written");
}

}  // namespace mkdata
