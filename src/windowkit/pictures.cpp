// The kit's 3-D picture set: button pictures 1-32 drawn in code. Every picture is a
// raised key (white top-left edge, dark grey bottom-right) with its symbol; the pressed
// state is sunk, its symbol shifted one pixel down and right, so it reads at a glance.
#include <string_view>

#include "platform/draw.h"
#include "platform/font8x14.h"
#include "windowkit/kitinternal.h"

namespace vemo {

namespace {

// Turns a picture number into a size and a pressed flag, then paints a key of that size and puts a
// symbol, and on larger keys a word, on top. drawPicture converts window pixels to screen pixels
// and hands over to drawPictureAt, which picks the drawing routine by size. The size queries use
// the same lookup, so measured and drawn sizes agree. No state is kept between calls; symbols are
// character rows painted pixel by pixel.
enum Size { Small, Tiny, Medium, Large };

struct PictureInfo {
  Size size;
  bool pressed;
};

// The default covers the raised large keys 18, 20, 22, 24, 26 and 29, but also numbers outside
// 1-32. A new picture of another size or a pressed one therefore needs its own case here.
PictureInfo infoOf(int picture) {
  switch (picture) {
    case 1:
    case 2:
      return {Small, true};
    case 3:
    case 4:
      return {Small, false};
    case 5:
    case 6:
    case 14:
    case 15:
    case 16:
    case 17:
    case 19:
      return {Tiny, false};
    case 7:
      return {Tiny, true};
    case 8:
    case 10:
    case 12:
    case 31:
      return {Medium, false};
    case 9:
    case 11:
    case 13:
    case 32:
      return {Medium, true};
    case 21:
    case 23:
    case 25:
    case 27:
    case 28:
    case 30:
      return {Large, true};
    default:
      return {Large, false};
  }
}

// Large is the fall-through value. These widths are also used as the key width in drawKey, while
// the large words are centred with a literal 48 that has to change along with it.
int widthOf(Size s) {
  return s == Small ? 32 : s == Tiny ? 24 : s == Medium ? 56 : 48;
}
int heightOf(Size s) {
  return s == Small || s == Tiny ? 14 : s == Medium ? 26 : 40;
}

// A symbol as rows of characters, one colour letter a pixel ('.' leaves the key's face):
// k black, b blue, g green, c cyan, r red, w white, d dark grey, B light blue,
// G light green, R light red, y yellow, o brown.
uint8_t colourOf(char c) {
  // Letters without a case give 7, the face colour of a raised key. The printer relies on this:
  // its 'l' pixels are painted light grey.
  switch (c) {
    case 'k':
      return 0;
    case 'b':
      return 1;
    case 'g':
      return 2;
    case 'c':
      return 3;
    case 'r':
      return 4;
    case 'o':
      return 6;
    case 'd':
      return 8;
    case 'B':
      return 9;
    case 'G':
      return 10;
    case 'R':
      return 12;
    case 'y':
      return 14;
    case 'w':
      return 15;
    default:
      return 7;
  }
}

// Each row is drawn to its own length, so rows may differ in width. Dots are skipped rather than
// painted, which lets a symbol lie over a well or a key face.
void drawSymbol(Screen& s, int x, int y, std::initializer_list<std::string_view> rows) {
  int r = 0;
  for (std::string_view row : rows) {
    for (size_t c = 0; c < row.size(); ++c)
      if (row[c] != '.') setPixel(s, x + static_cast<int>(c), y + r, colourOf(row[c]));
    ++r;
  }
}

// Characters advance by 8 pixels. The cast to uint8_t keeps bytes above 127, such as 0x81, from
// becoming a negative index where char is signed.
void drawWord(Screen& s, int x, int y, std::string_view word, uint8_t colour) {
  for (size_t i = 0; i < word.size(); ++i)
    drawGlyph(s, x + static_cast<int>(i) * 8, y, kFont8x14[static_cast<uint8_t>(word[i])], 14,
              colour, -1);
}

// Centres a word horizontally in a key of width w.
int centred(int w, std::string_view word) {
  // For example, "Hilfe" takes 40 pixels, so in a key of width 48 it starts at 4; "Orte" takes 32
  // and starts at 8.
  return (w - static_cast<int>(word.size()) * 8) / 2;
}

// The face is filled first because the edge lines lie inside the same rectangle. The bottom and
// right lines come after the top and left ones and so own the two shared corners.
void drawKey(Screen& s, int x, int y, int w, int h, bool pressed) {
  // pressed keys are sunk and lit: white face, dark edge top-left
  fillBox(s, {x, y, x + w - 1, y + h - 1}, pressed ? 15 : 7);
  uint8_t light = pressed ? 0 : 15, dark = pressed ? 7 : 8;
  drawLine(s, x, y, x + w - 1, y, light);
  drawLine(s, x, y, x, y + h - 1, light);
  drawLine(s, x, y + h - 1, x + w - 1, y + h - 1, pressed ? 7 : 0);
  drawLine(s, x + w - 1, y, x + w - 1, y + h - 1, pressed ? 7 : 0);
  // The second, inner line goes on the shaded side only: top and left for a sunk key, bottom and
  // right for a raised one.
  if (pressed) {
    drawLine(s, x + 1, y + 1, x + w - 2, y + 1, 8);
    drawLine(s, x + 1, y + 1, x + 1, y + h - 2, 8);
  } else {
    drawLine(s, x + 1, y + h - 2, x + w - 2, y + h - 2, dark);
    drawLine(s, x + w - 2, y + 1, x + w - 2, y + h - 2, dark);
  }
}

void drawTriangle(Screen& s, int cx, int cy, int dir, uint8_t colour) {
  // dir -1 points left, +1 right; 9 pixels tall
  for (int i = 0; i <= 4; ++i) {
    // The middle row is 5 pixels long and each row away from it one shorter, down to 1 at cy - 4
    // and cy + 4. The flat side stays at cx - 2 when pointing right and at cx + 2 when pointing
    // left, so the tip is on the middle row.
    int len = 5 - i;
    for (int k = 0; k < len; ++k) {
      int x = dir > 0 ? cx - 2 + k : cx + 2 - k;
      setPixel(s, x, cy - i, colour);
      setPixel(s, x, cy + i, colour);
    }
  }
}

// Gets the unshifted corner and the offset o separately, unlike the medium and large routines.
// Only the well applies o, which suffices because 7 is the only pressed tiny picture; a pressed
// one with a symbol would have to add o to that too.
void drawTiny(Screen& s, int x, int y, int picture, int o) {
  // a white well for check boxes and menu entries
  auto well = [&](bool round) {
    if (round) {
      drawSymbol(s, x + 8 + o, y + 3 + o,
                 {"..ddd..", ".dwwwd.", "dwwwwwd", "dwwwwwd", "dwwwwwd", ".dwwwd.", "..www.."});
    } else {
      // An 8 x 8 square with grey top and left lines. On the white face of pressed picture 7 only
      // those two lines stand out.
      fillBox(s, {x + 8 + o, y + 3 + o, x + 15 + o, y + 10 + o}, 15);
      drawLine(s, x + 8 + o, y + 3 + o, x + 15 + o, y + 3 + o, 8);
      drawLine(s, x + 8 + o, y + 3 + o, x + 8 + o, y + 10 + o, 8);
    }
  };
  switch (picture) {
    case 5:
      well(false);
      // The tick starts one pixel above the well and crosses its edge, so it has to be drawn after
      // it.
      drawSymbol(
          s, x + 8, y + 2,
          {".......g", "......gg", ".....gg.", "g...gg..", "gg.gg...", ".ggg....", "..g....."});
      break;
    case 6:
    case 7:
      well(false);
      break;
    case 14:
      well(true);
      break;
    case 15:
      well(true);
      // The 5 x 5 dot sits one pixel inside the 7 x 7 ring, leaving the ring visible around it.
      drawSymbol(s, x + 9, y + 4, {".kkk.", "kkkkk", "kkkkk", "kkkkk", ".kkk."});
      break;
    case 16:
      drawSymbol(s, x + 8, y + 4, {"...k...", "..kkk..", ".kkkkk.", "kkkkkkk"});
      break;
    case 17:
      drawSymbol(s, x + 8, y + 5, {"kkkkkkk", ".kkkkk.", "..kkk..", "...k..."});
      break;
    case 19:  // printer
      drawSymbol(s, x + 6, y + 2,
                 {"...wwwwww...", "...wwwwww...", "dddddddddddd", "dllllllllGld", "dddddddddddd",
                  "..wwwwwwww..", "..wkkkkkkw..", "..wwwwwwww.."});
      break;
  }
}

// Raised and pressed numbers share a case, since the caller has already shifted x and y for the
// pressed one. Symbols end by y + 16, clear of the word at y + 22.
void drawLargeSymbol(Screen& s, int x, int y, int picture) {
  switch (picture) {
    case 18:  // map: a folded sheet with a route
    case 28:
      drawSymbol(s, x + 12, y + 3,
                 {"GGGGGGGGGGGGGGGGGGGGGGG", "GggGGGGGGGGGGGGGBBGGGGG", "GGggGGGrGGGGGGGBBGGGGGG",
                  "GGGggGGrrGGGGGBBGGGGGGG", "GGGGGggGrrGGGGBBGGGGGGG", "GGGGGGGggrrGGGGBBGGGGGG",
                  "GGGGGGGGGgrrGGGGBBGGGGG", "GGGGGGGGGGGrrGGGGBBGGGG", "GGGGGGGGGGGGrrGGGGBBGGG",
                  "GGGrrrrGGGGGGrGGGGBBGGG", "GGGrGGrrrrrrrrGGGGGBBGG", "GGGrGGGGGGGGGGGGGGGBBGG",
                  "GGGGGGGGGGGGGGGGGGGGBBG", "GGGGGGGGGGGGGGGGGGGGGGG"});
      drawWord(s, x + 8, y + 22, "Karte", 0);
      break;
    case 20:  // end: a red switch symbol
    case 21:
      drawSymbol(s, x + 16, y + 3,
                 {".......rr.......", "...rr..rr..rr...", "..rr...rr...rr..", ".rr....rr....rr.",
                  ".rr....rr....rr.", "rr.....rr.....rr", "rr.....rr.....rr", "rr............rr",
                  ".rr..........rr.", ".rr..........rr.", "..rr........rr..", "...rrr....rrr...",
                  ".....rrrrrr....."});
      drawWord(s, x + 8, y + 22, "Ende", 4);
      break;
    case 22:  // places: a map pin
    case 23:
      drawSymbol(
          s, x + 17, y + 2,
          {"....RRRRR.....", "..RRRRRRRRR...", ".RRRRwwwRRRR..", ".RRRwwwwwRRR..", "RRRRwwwwwRRRR.",
           ".RRRwwwwwRRR..", ".RRRRwwwRRRR..", "..RRRRRRRRR...", "...RRRRRRR....", "....RRRRR.....",
           ".....RRR......", "......R.......", "....kkkkk.....", "..kkkkkkkkk..."});
      drawWord(s, x + centred(48, "Orte"), y + 22, "Orte", 1);
      break;
    case 24:  // files: a document in a folder
    case 25:
      drawSymbol(s, x + 13, y + 2,
                 {".....wwwwwwwwww.....", ".....wkkkkkkkkw.....", ".....wwwwwwwwww.....",
                  ".....wkkkkkkkkw.....", "yyyyywwwwwwwwwwyyyyy", "yoooooooooooooooooy.",
                  "yoyyyyyyyyyyyyyyyyoy", "yoyyyyyyyyyyyyyyyyoy", "yoyyyyyyyyyyyyyyyyoy",
                  "yoyyyyyyyyyyyyyyyyoy", "yoyyyyyyyyyyyyyyyyoy", "yoooooooooooooooooo.",
                  "...................."});
      drawWord(s, x + centred(48, "Datei"), y + 22, "Datei", 0);
      break;
    case 26:  // information
    case 27:
      drawSymbol(s, x + 16, y + 3,
                 {".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbbbwwbbbbb..", ".bbbbbbwwbbbbbb.",
                  ".bbbbbbbbbbbbbb.", "bbbbbbwwwbbbbbbb", "bbbbbbbwwbbbbbbb", "bbbbbbbwwbbbbbbb",
                  ".bbbbbbwwbbbbbb.", ".bbbbbwwwwbbbbb.", "..bbbbbbbbbbbb..", "...bbbbbbbbbb...",
                  ".....bbbbbb....."});
      drawWord(s, x + centred(48, "Info"), y + 22, "Info", 1);
      break;
    case 29:  // help
    case 30:
      drawSymbol(s, x + 16, y + 3,
                 {".....yyyyyy.....", "...yyyyyyyyyy...", "..yyyykkkkyyyy..", ".yyyykkyykkyyyy.",
                  ".yyyyyyyykkyyyy.", "yyyyyyyykkyyyyyy", "yyyyyyykkyyyyyyy", "yyyyyykkyyyyyyyy",
                  ".yyyyykkyyyyyyy.", ".yyyyyyyyyyyyyy.", "..yyyykkyyyyyy..", "...yyykkyyyyy...",
                  ".....yyyyyy....."});
      drawWord(s, x + centred(48, "Hilfe"), y + 22, "Hilfe", 1);
      break;
    default:
      break;
  }
}

// The word starts at y + 6 because (26 - 14) / 2 centres a 14-pixel glyph in the 26-pixel key.
void drawMedium(Screen& s, int x, int y, int picture) {
  switch (picture) {
    case 8:
    case 9:
      drawSymbol(s, x + 8, y + 7,
                 {".........gg", "........ggg", ".......ggg.", "gg....ggg..", "ggg..ggg...",
                  ".ggggggg...", "..ggggg....", "...ggg....."});
      drawWord(s, x + 24, y + 6, "OK", 0);
      break;
    case 10:
    case 11:
      drawSymbol(s, x + 5, y + 7,
                 {"rr......rr", "rrr....rrr", ".rrr..rrr.", "..rrrrrr..", "...rrrr...",
                  "..rrrrrr..", ".rrr..rrr.", "rrr....rrr", "rr......rr"});
      drawWord(s, x + 18, y + 6, "Abbr", 0);
      break;
    case 12:
    case 13:  // show: a magnifying glass
      drawSymbol(s, x + 5, y + 5,
                 {"..kkkk....", ".kwwwwk...", "kwwBBwwk..", "kwBwwwwk..", "kwwwwwwk..",
                  ".kwwwwk...", "..kkkkkk..", "......kkk.", ".......kkk", "........kk"});
      drawWord(s, x + 18, y + 6, "Zeig", 0);
      break;
    case 31:
    case 32:  // menu: three lines
      drawSymbol(s, x + 6, y + 8,
                 {"bbbbbbbbbb", "bbbbbbbbbb", "..........", "bbbbbbbbbb", "bbbbbbbbbb",
                  "..........", "bbbbbbbbbb", "bbbbbbbbbb"});
      // 0x81 is the small u with umlaut in code page 437. The escape ends the literal, as a
      // following hex digit would be read as part of it.
      drawWord(s, x + 20, y + 6, "Men\x81", 1);
      break;
  }
}

}  // namespace

// A number outside 1-32 still yields 48, and 40 for the height, although drawPictureAt draws
// nothing for it.
int pictureWidth(int picture) {
  return widthOf(infoOf(picture).size);
}
int pictureHeight(int picture) {
  return heightOf(infoOf(picture).size);
}

void drawPictureAt(Screen& s, int x, int y, int picture) {
  // Without this check infoOf would treat an unknown number as a large raised key and a blank one
  // would appear.
  if (picture < 1 || picture > kPictureCount) return;
  PictureInfo info = infoOf(picture);
  int w = widthOf(info.size), h = heightOf(info.size);
  // The key comes before the symbol because its fill would wipe the symbol out.
  drawKey(s, x, y, w, h, info.pressed);
  int o = info.pressed ? 1 : 0;  // the symbol sinks with the key
  switch (info.size) {
    case Small:
      // Odd numbers 1 and 3 point left, 2 and 4 right. The triangle is red while pressed and blue
      // otherwise.
      drawTriangle(s, x + 16 + o, y + 7 + o, (picture == 1 || picture == 3) ? -1 : 1,
                   info.pressed ? 4 : 1);
      break;
    case Tiny:
      drawTiny(s, x, y, picture, o);
      break;
    case Medium:
      drawMedium(s, x + o, y + o, picture);
      break;
    case Large:
      drawLargeSymbol(s, x + o, y + o, picture);
      break;
  }
}

// An unknown handle draws nothing. The position is only offset, not clipped to the interior, so
// the caller chooses one where the whole picture fits.
void drawPicture(WindowKit& kit, int handle, int x, int y, int picture) {
  const Window* w = kit::findWindow(kit, handle);
  if (!w) return;
  drawPictureAt(kit.platform->screen, kit::interiorX(*w) + x, kit::interiorY(*w) + y, picture);
}

}  // namespace vemo
