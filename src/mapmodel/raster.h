// Raster primitives on the screen: the fast line with a raster operation and PCX pictures
// of the whole screen (read and write).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/screen.h"

namespace vemo {

// Colour words of the fast line: high byte the raster operation, low byte the colour.
inline constexpr uint16_t kXorPointer = 0x180C;  // place pointer
inline constexpr uint16_t kXorOutline = 0x180F;  // zoom outline and corner mark

// Draws the line with both ends, combining the colour with the screen by the operation in
// the high byte (0x00 replace, 0x08 AND, 0x10 OR, 0x18 XOR). Every coordinate must lie on
// the screen; otherwise error 5 is raised.
void fastLine(Screen& s, int x1, int y1, int x2, int y2, uint16_t colourWord);

// Header values of the last PCX picture read, kept for decoding it and for the next write,
// and the picture file while it is open between openPcx and decodePcxToScreen.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct PcxState {
  int bitsPerPixel = 1;
  int xMin = 0, yMin = 0, xMax = 639, yMax = 479;
  int hRes = 640, vRes = 480;
  int planes = 4, bytesPerLine = 80;
  std::unique_ptr<std::FILE, FileCloser> file;
};

inline constexpr size_t kPcxHeaderSize = 128;
inline constexpr size_t kPcxHeaderBufferSize = 836;  // 68 header bytes + 768 palette bytes

// openPcx's results: the picture is open and ready to decode, or it is not.
inline constexpr int16_t kPcxReady = -1;
inline constexpr int16_t kPcxNotReady = 0;
// saveScreenPcx's results.
inline constexpr int16_t kPcxSaved = 0;
inline constexpr int16_t kPcxSaveFailed = -1;

// Opens a picture and checks its header: kPcxReady when it is ready to decode,
// kPcxNotReady on failure (file not readable, encoding not run-length, `header` shorter
// than 836 bytes). The first 68
// header bytes go to the start of `header`; with 8 bits per pixel the last 768 bytes of
// the file follow them.
int16_t openPcx(PcxState& pcx, const std::string& path, std::string& header);
// The same for a picture already open as a stream, which the picture state takes over
// (closed on failure too): pictures held in memory open through fmemopen.
int16_t openPcx(PcxState& pcx, std::FILE* stream, std::string& header);
// Decodes the opened picture from the screen's top-left corner down to the row y max and
// closes the file. A failing read ends the picture early; what was decoded stays. Only
// page 0 exists; other pages decode nothing.
void decodePcxToScreen(PcxState& pcx, Screen& s, int page = 0);
// Writes the whole screen as a 4-plane 16-colour picture: kPcxSaved, or kPcxSaveFailed on
// a file error (a partial file may stay behind).
int16_t saveScreenPcx(PcxState& pcx, const Screen& s, const std::string& path);
// The same into a stream open for writing, which stays open (its close can still fail).
int16_t saveScreenPcx(PcxState& pcx, const Screen& s, std::FILE* file);
// Run-length encoding of one plane line as the writer does it.
void encodePcxLine(const uint8_t* line, int length, std::string& out);

}  // namespace vemo
