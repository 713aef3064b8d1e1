// Helpers shared by the window kit's files: window geometry and field drawing.
#pragma once

#include "windowkit/windowkit.h"

namespace vemo::kit {

// Interior of a window in screen cells.
struct CellBox {
  int left, top, right, bottom;
};

Window* findWindow(WindowKit& kit, int handle);
const Window* findWindow(const WindowKit& kit, int handle);
CellBox interiorOf(const Window& w);
// Screen pixel of the interior's top-left corner.
int interiorX(const Window& w);
int interiorY(const Window& w);
uint8_t resolveColour(const Window& w, uint8_t colour);
// Prints into a window's interior at an interior cell, clipped; no colour marks.
void printClipped(WindowKit& kit, const Window& w, int column, int row, uint8_t attr,
                  const std::string& text);
// Fills interior cells with blanks.
void blankCells(WindowKit& kit, const Window& w, int column, int row, int count, uint8_t attr);

// The window's screen pixels, frame included (shadow not).
inline Rect windowRect(const Window& w) {
  return {(w.left - 1) * kCellWidth, (w.top - 1) * kCellHeight, w.right * kCellWidth - 1,
          w.bottom * kCellHeight - 1};
}

// The clipboard (or with `primary` the primary selection) as code page 437 text that can
// be typed: up to its first line break or character without a code page 437 form.
std::string pastedText(WindowKit& kit, bool primary);
// Puts an input field's text, without trailing blanks, on the clipboard (nothing when it
// is blank).
void copyText(WindowKit& kit, const std::string& cp437Text);

FormField* findField(WindowKit& kit, int id);
const FormField* findField(const WindowKit& kit, int id);
// Screen pixel rectangle a field answers mouse presses in.
Rect fieldHitRect(const WindowKit& kit, const FormField& f);
// The mouse as the kit sees it: without a mouse driver no button is ever down.
MouseState readKitMouse(WindowKit& kit);

void drawField(WindowKit& kit, int id, bool pressed = false);
void drawFocusMark(WindowKit& kit, int id, bool focused);
// Pick list line counts.
int pickListLines(const FormField& f);  // navigable lines (at least 1)
void scrollPickListTo(FormField& f, int line);

}  // namespace vemo::kit
