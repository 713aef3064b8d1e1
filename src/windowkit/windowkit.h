// The window kit: framed text windows in 8 x 14 cells over the graphics screen, pictures,
// forms of numbered fields with their event wait, the one-button message box and the mouse.
//
// Coordinates
//   * Windows are placed in screen cells: columns 1-80, rows 1-34. left/top/right/bottom
//     are the cells of the frame; with frame 0 they are the interior itself.
//   * Everything inside a window (print, fields, forms) counts interior cells from 0:
//     column 0, row 0 is the first cell inside the frame. Output is clipped to the
//     interior. Pictures are placed in pixels from the interior's top-left pixel.
//   * Colours are text attributes: high nibble background, low nibble foreground
//     (0x70 black on light grey, 0x74 red on light grey). Colour 0 means "the window's".
//   * Texts are code page 437 bytes (use cp("...") for UTF-8 source literals).
//   * Every cell the kit writes is recorded in platform.text with its attribute.
//
// Windows
//   A handle variable holding 0 gets a new handle (the lowest free one) on opening; a
//   non-zero handle reopens that handle. A window opened with a SaveBuffer is a pop-up:
//   the pixels and text cells under it (shadow included) are pushed onto the buffer and
//   restored exactly by closeWindow. Pop-ups sharing one buffer must close in reverse
//   order of opening. A window opened without a buffer is permanent: closing it only
//   forgets it. Handles are 1..kMaxWindows.
//
// Frame styles (each with a look of its own)
//   0 none; 1 single line; 2 double line; 6 single line with a solid title bar;
//   17 single line with shadow; 49 raised 3-D panel (dialogs, menus); 50 sunken 3-D panel;
//   54 raised 3-D panel with shadow; 55 double line with shadow; 181 double 3-D bevel
//   (information box); 182 double line with a solid title bar and shadow (warnings).
//   Unknown styles draw as style 1. A shadow takes one cell right of and below the frame.
//
// Pictures (drawPicture, and the three picture numbers of a button: off / on / pressed)
//   1/2 previous/next pressed, 3/4 previous/next, 5 check box ticked, 6 menu entry or
//   check box empty, 7 small key pressed, 8/9 OK, 10/11 cancel, 12/13 show, 14/15 radio
//   off/on, 16/17 up/down arrow, 18/28 map, 19 printer, 20/21 end, 22/23 places,
//   24/25 files, 26/27 information, 29/30 help, 31/32 menu.
//   Sizes in pixels: 1-4 32x14; 5-7 and 14-17, 19 24x14; 8-13 and 31/32 56x26;
//   18, 20-30 48x40.
//
// Forms
//   beginForm(handle, count, focus) starts a form of fields 1..count on a window and
//   forgets the earlier form. Add each field once by its id; a field id that is never
//   added is skipped by Tab. Labels belong to the field with the same id and sit at an
//   offset from it; a label text "." shows nothing (picture-only buttons).
//
// waitEvent: returns once for every key press and every mouse button press that the
//   form sees; mouse moves and releases do not end it.
//   * Tab / Shift+Tab move the focus to the next / previous field in id order (wrapping);
//     reported as {new focus, false, 9 or Shift+Tab}.
//   * Enter activates the focused field of any kind: {focus, true, 13} (also an input
//     field or a pick list; for a pick list the value is the line under its cursor).
//   * Space activates the focused button, check box, option field or text button:
//     {focus, true, 32}; in an input field it is typed. After reserveSpaceKey() space is
//     never consumed in the current form and is reported as {focus, false, 32}.
//   * Esc: {focus, false, 27}. It changes nothing.
//   * Arrows: in a number field Left/Right (and Up/Down) change the value within 1..n;
//     in an option group or a radio group of buttons they move the choice; in a pick
//     list they move the cursor (Up/Down by a row, Left/Right by an entry), PgUp/PgDn by
//     a page, Home/End to the first/last line; in an input field Left/Right, Home/End
//     move the cursor. These are reported as {field, false, key} so the caller can react
//     to a changed value.
//   * Input field: characters outside its allowed set are ignored (still reported);
//     Backspace and Delete remove, Insert toggles insert/overwrite (insert at first).
//   * Input field: Ctrl+V and Shift+Insert paste the clipboard, the middle mouse button
//     the primary selection, at the cursor as if typed (up to the first line break, and
//     no further than the field's last cell); Ctrl+C copies the field's text.
//   * F1 presses the form's help button (pictures 29/30) without moving the focus:
//     {help button, true, F1}; a form without one reports {focus, false, F1}.
//   * The mouse wheel moves the pick list under the pointer (else the focused one) by
//     three lines a notch: {list, false, 0}; elsewhere it does nothing.
//   * Any other key (function keys, Alt+letters, Shift+F10 = 0x5D00, arrows on a plain
//     button...) is not consumed: {focus, false, key}.
//   * Left mouse press on a field focuses it and activates it: {id, true, 0} (a number
//     field takes the clicked position as its value; a pick list's cursor goes to the
//     clicked line; the arrows beside a pick list scroll it and report {id, false, 0}).
//     A press in an input field only focuses it: {id, false, 0}. A press elsewhere is
//     ignored.
//   * Right mouse press anywhere: {0, false, 0}. The next mouseStatus reports the right
//     button as down even when it was already released (a quick click).
//   Activation effects: a button of group 0 toggles its state 0/1 (so pictures 6/5/7 make
//   a check box); a button of group > 0 takes state 1 and the others of its group 0; a
//   check box toggles; an option field takes state 1 and clears its group.
//
// A dialog, for example:
//   int h = 0;
//   openWindow(kit, 19, 13, 57, 22, 49, 0x70, "Ort suchen und anzeigen", h, &saveBuffer);
//   beginForm(kit, h, 4, 1);
//   addInputField(kit, 1, 2, 2, "Ort / PLZ :", 0x71, 0x71, "", std::string(20, ' '));
//   addPictureButton(kit, 2, 2, 6, kOkPictures);
//   addPictureButton(kit, 3, 12, 6, kCancelPictures);
//   addPictureButton(kit, 4, 25, 5, kHelpPictures);
//   FormEvent e;
//   do e = waitEvent(kit);
//   while (!(e.activated && e.field >= 1) && e.key != key::Esc);
//   std::string typed = fieldText(kit, 1);
//   closeWindow(kit, h);
//
// The kit never raises errors for caller mistakes it can survive: an unknown handle or
// field id is ignored. Running out of handles raises kErrBadCall.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/textscreen.h"

namespace vemo {

inline constexpr int kMaxWindows = 32;
inline constexpr int kPictureCount = 32;

// The three pictures of a button: shown in state 0, shown in state 1, shown while pressed.
struct ButtonPictures {
  int off = 0, on = 0, pressed = 0;
};
// The picture sets of the dialogs' buttons and fields.
inline constexpr ButtonPictures kOkPictures{8, 8, 9};
inline constexpr ButtonPictures kCancelPictures{10, 10, 11};
inline constexpr ButtonPictures kShowPictures{12, 12, 13};
inline constexpr ButtonPictures kHelpPictures{29, 29, 30};
inline constexpr ButtonPictures kCheckBoxPictures{6, 5, 7};
inline constexpr ButtonPictures kRadioPictures{14, 15, 7};
inline constexpr ButtonPictures kMenuEntryPictures{6, 6, 7};
// The map screen's buttons.
inline constexpr ButtonPictures kMenuPictures{31, 31, 32};
inline constexpr ButtonPictures kPreviousPictures{3, 3, 1};
inline constexpr ButtonPictures kNextPictures{4, 4, 2};
// The main menu's entries.
inline constexpr ButtonPictures kPlacesPictures{22, 22, 23};
inline constexpr ButtonPictures kMapPictures{18, 18, 28};
inline constexpr ButtonPictures kFilesPictures{24, 24, 25};
inline constexpr ButtonPictures kEndPictures{20, 20, 21};
inline constexpr ButtonPictures kInformationPictures{26, 26, 27};

// The screen (pixels and text cells) under pop-up windows. One buffer can hold several
// nested pop-ups; each close takes back its own area.
struct SavedArea {
  int handle = 0;
  Rect pixelRect{};                              // screen pixels, inclusive
  int left = 0, top = 0, right = 0, bottom = 0;  // screen cells
  std::vector<uint8_t> pixels;
  std::vector<TextCell> cells;
};
struct SaveBuffer {
  std::vector<SavedArea> areas;
};

struct Window {
  bool open = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // frame cells (interior for frame 0)
  int frame = 0;
  uint8_t colour = 0x70;
  std::string title;
  SaveBuffer* save = nullptr;  // set for pop-ups
};

enum class FieldKind {
  None,
  Button,
  Option,
  CheckBox,
  TextButton,
  NumberField,
  InputField,
  PickList
};

struct FieldLabel {
  bool present = false;
  int dx = 0, dy = 0;
  uint8_t colour = 0, highlight = 0;
  std::string text;
};

struct FormField {
  FieldKind kind = FieldKind::None;
  int column = 0, row = 0;  // interior cell of the field's top-left corner
  uint8_t colour = 0, highlight = 0;
  FieldLabel label;
  // buttons, check boxes, option fields
  int group = 0;
  int state = 0;
  ButtonPictures pictures{};
  std::string text;  // caption of text buttons, check boxes, option fields
  // number fields
  int positions = 0;
  int value = 1;
  // input fields: `text` is the buffer; its length is the width
  std::string allowed;
  std::string* bound = nullptr;  // caller's buffer kept equal to `text`
  int cursor = 0;
  bool insert = true;
  int textColumn = 0;  // interior column where the buffer starts
  // pick lists
  const std::vector<std::string>* list = nullptr;
  int first = 0, count = 0;  // entries first .. first + count - 1 of the list
  int columnWidth = 0, rows = 0, columns = 0;
  int top = 0;      // line (from 0) shown in the first cell
  int current = 0;  // line (from 0) under the cursor
  uint8_t cursorColour = 0;
};

struct Form {
  int window = 0;
  std::vector<FormField> fields;  // index = field id; [0] unused
  int focus = 0;
  bool spaceActivates = true;
  bool reportClicksOutside = false;  // a left press outside the window ends waitEvent
};

// The saved form of formStateBuffer: a form kept across a nested form.
struct FormBuffer {
  std::vector<Form> forms;
};

struct FormEvent {
  int field = 0;
  bool activated = false;
  int key = 0;           // code page 437 character, or scan code * 256; 0 for mouse presses
  bool outside = false;  // a left press outside the form's window (reportClicksOutside)
};

struct WindowKit {
  Platform* platform = nullptr;
  std::array<Window, kMaxWindows + 1> windows{};  // index = handle; [0] unused
  Form form;
  const uint8_t (*font)[14] = nullptr;  // current font: 256 glyphs of 14 rows
  int graphicsMode = 0;
  bool cursorOn = false;
  bool picturesRegistered = false;
  // The kit's character table: its frame and shadow characters are looked up here.
  // 0-5 single line (corners TL TR BL BR, horizontal, vertical), 8-13 double line,
  // 39 shadow beside, 43 shadow below.
  std::array<uint8_t, 64> chars{};
  int lastMouseButtons = 0;  // buttons at the last look, for detecting presses
  int unreadPress = 0;       // a right press that ended waitEvent, until mouseStatus reads it
};

// --- set-up ---------------------------------------------------------------------------
// Start-up step 6: graphics mode type 5, the 8 x 14 font registered and current, entries
// 39 and 43 of the character table set to 219, cursor off, the 3-D picture set registered.
void setupWindowKit(WindowKit& kit, Platform& platform);
// The kit's graphics mode types: none (text only), and the 16-colour graphics screen.
inline constexpr int kKitNoGraphics = 0;
inline constexpr int kKitGraphics = 5;
// The pieces of set-up on their own.
void initWindowKit(WindowKit& kit, Platform& platform, int graphicsMode);
void setFont(WindowKit& kit, const uint8_t (*font)[14]);
void setKitChar(WindowKit& kit, int entry, uint8_t ch);
void setTextCursor(WindowKit& kit, bool on);
void registerPictures(WindowKit& kit);

// --- windows (windows.cpp) ----------------------------------------------------------------
// Opens a window; with `save` a pop-up. A 0 in `handle` gets a new handle.
void openWindow(WindowKit& kit, int left, int top, int right, int bottom, int frame, uint8_t colour,
                const std::string& title, int& handle, SaveBuffer* save = nullptr);
// Closes a window: a pop-up restores the screen under it from its buffer.
void closeWindow(WindowKit& kit, int handle);
bool windowOpen(const WindowKit& kit, int handle);
// The window's colour for later prints with colour 0 and clears.
void setWindowColour(WindowKit& kit, int handle, uint8_t colour);
// Fills the interior with blanks in the window's colour.
void clearWindow(WindowKit& kit, int handle);
// Moves the interior's text (pixels and cells) by `lines` rows: direction 0 up (the last
// rows become blank), 1 down (the first rows become blank).
void scrollWindow(WindowKit& kit, int handle, int lines, int direction);
// Title in the top frame row: position 0 centred, n from the n-th frame cell from the left.
void setTitle(WindowKit& kit, int handle, int position, uint8_t colour, const std::string& text);
// Interior size in cells.
int interiorColumns(const WindowKit& kit, int handle);
int interiorRows(const WindowKit& kit, int handle);

// --- text (text.cpp) ------------------------------------------------------------------
// Prints at an interior cell; colour 0 = window's colour. Clipped to the interior.
void printText(WindowKit& kit, int handle, int column, int row, uint8_t colour,
               const std::string& text);
// As printText, but "\s" + two hex digits switches the attribute for what follows
// ("\s74" red on grey); the marks themselves are not shown.
void printMarked(WindowKit& kit, int handle, int column, int row, uint8_t colour,
                 const std::string& text);
// One cell in absolute screen cells (columns 1-80, rows 1-34): glyph in the current font
// and the text-screen record. Outside the screen nothing happens.
void putCell(WindowKit& kit, int screenColumn, int screenRow, uint8_t ch, uint8_t attr);

// --- pictures (pictures.cpp) -------------------------------------------------------------
// Draws picture 1-32 with its top-left corner at pixel (x, y) of the window's interior.
void drawPicture(WindowKit& kit, int handle, int x, int y, int picture);
// Draws a picture at absolute screen pixels; its size in pixels.
void drawPictureAt(Screen& screen, int x, int y, int picture);
int pictureWidth(int picture);
int pictureHeight(int picture);

// --- forms (form.cpp, events.cpp) ---------------------------------------------------------
void beginForm(WindowKit& kit, int handle, int fieldCount, int focus);
// Picture button in `group` (0: none) with its state 0 or 1.
void addButton(WindowKit& kit, int id, int column, int row, int group, int state,
               ButtonPictures pictures);
// Label of field `id` at an offset from the field; shown in `highlight` while the field
// has the focus. "." shows nothing.
void addLabel(WindowKit& kit, int id, int dx, int dy, uint8_t colour, uint8_t highlight,
              const std::string& text);
// A button shown by its pictures only: addButton (no group, state 0) with the label "."
// in 0x77, 0x7F, as the dialogs' OK, cancel and other picture buttons are.
void addPictureButton(WindowKit& kit, int id, int column, int row, ButtonPictures pictures);
// Option field: a radio picture (14/15) and its text 3 columns right, the text in
// `colour`, in `labelColour` while focused (0: no change). One option of a group is on;
// state 1 = chosen.
void addOption(WindowKit& kit, int id, int column, int row, uint8_t colour,
               const std::string& label, uint8_t labelColour, int group, int state);
// Check box: pictures 6/5 and its text 4 columns right, coloured as an option field's.
// State 1 = ticked.
void addCheckBox(WindowKit& kit, int id, int column, int row, uint8_t colour,
                 const std::string& label, uint8_t labelColour, int state);
// Text button: the caption in `colour`, in `highlight` while focused, with a 3-D edge.
void addTextButton(WindowKit& kit, int id, int column, int row, uint8_t colour,
                   const std::string& caption, uint8_t highlight);
// Number field: the label at (column, row), then n positions one cell each starting at
// column + label length + 2; the chosen position shows a block. Value 1..n.
void addNumberField(WindowKit& kit, int id, int column, int row, int positions, int value,
                    uint8_t colour, const std::string& label);
// Input field: the label at (column, row) in labelColour, the buffer after it (one blank
// between when the label is not empty) in colour. Width = buffer length. `allowed` lists
// the characters that may be typed ("" = any). The field edits its own copy; with
// `bound` the caller's string is kept equal to it after every change.
void addInputField(WindowKit& kit, int id, int column, int row, const std::string& label,
                   uint8_t labelColour, uint8_t colour, const std::string& allowed,
                   const std::string& buffer, std::string* bound = nullptr);
// Where a pick list sits and which entries of its list it shows.
struct PickListLayout {
  int column = 0, row = 0;    // interior cell of the first entry
  int columnWidth = 0;        // characters of an entry
  int rows = 0, columns = 0;  // entries shown down and across
  int first = 0, count = 0;   // entries first .. first + count - 1 of the list
  uint8_t colour = 0;
  uint8_t cursorColour = 0;  // 0: colour with its nibbles swapped
};
// Pick list: `rows` x `columns` cells of `columnWidth` characters over entries first ..
// first + count - 1 of `list` (each cut to the column width), laid out row by row. The
// list must outlive the form. Lines are counted from 1 by fieldValue. Trailing empty
// entries are not navigable; an empty list has value 1. The cursor line shows in
// cursorColour. Arrows 24/25 at the right edge scroll with the mouse.
void addPickList(WindowKit& kit, int id, const std::vector<std::string>& list,
                 const PickListLayout& layout);
// Space is reported as a key instead of activating buttons in the current form.
void reserveSpaceKey(WindowKit& kit);
// A left press outside the current form's window is reported: {0, false, 0, outside}.
void reportClicksOutside(WindowKit& kit);
void setFocus(WindowKit& kit, int id);
int focusedField(const WindowKit& kit);

FormEvent waitEvent(WindowKit& kit);
// Waits until a field of the form is activated or Esc is pressed (or, after
// reportClicksOutside, a left press outside the window); every other event is read and
// dropped. The wait of a box with one button.
void waitForActivation(WindowKit& kit);

// State of a button, check box or option field; line (from 1) of a pick list; value of a
// number field; cursor position (from 1) of an input field. 0 for an unknown field.
int fieldValue(const WindowKit& kit, int id);
// The text of an input field (the whole buffer, blanks included).
std::string fieldText(const WindowKit& kit, int id);
// Changes the value of a field as fieldValue reads it (pick list: the line from 1).
void setFieldValue(WindowKit& kit, int id, int value);
void setFieldText(WindowKit& kit, int id, const std::string& text);
// Draws a field again, e.g. a pick list after its list changed (the cursor is kept
// within the list; a changed list starts again at line 1 with resetPickList).
void refreshField(WindowKit& kit, int id);
void resetPickList(WindowKit& kit, int id);
void refreshForm(WindowKit& kit);

void saveForm(WindowKit& kit, FormBuffer& buffer);
// Takes back the last saved form and draws its fields again.
void restoreForm(WindowKit& kit, FormBuffer& buffer);

// --- message box (messagebox.cpp) --------------------------------------------------------
// A pop-up centred on the screen with the text and one text button in buttonColour
// (0: the box's colour), buttonHighlight while focused; waits for the button (click,
// Enter, Space) or Esc, closes and returns 1. The current form is kept across it.
// The help viewer's call: messageBox(kit, " OK ", 49, 71, " kein Hilfe-Text vorhanden ",
// saveBuffer, 40, 228).
int messageBox(WindowKit& kit, const std::string& buttonText, int frame, uint8_t colour,
               const std::string& text, SaveBuffer& save, uint8_t buttonColour = 0,
               uint8_t buttonHighlight = 0);

// --- mouse (mouse.cpp) -----------------------------------------------------------------
// Buttons (1 left, 2 right) and pixel position, x within the horizontal limits.
MouseState mouseStatus(WindowKit& kit);
void hideMouse(WindowKit& kit);
void showMouse(WindowKit& kit);
// Horizontal range of the pointer in pixels (0, 639 for the whole screen).
void limitMouseX(WindowKit& kit, int left, int right);
// Waits until no mouse button is held, so that the press which started something does not
// count as a press inside it.
void waitForButtonsUp(WindowKit& kit);

// --- printer (printerstatus.cpp) ---------------------------------------------------------
// The status byte of parallel port 1-3 (printer.h), asked without sending anything.
uint8_t printerStatus(WindowKit& kit, int port);
// Why the port's last status was not ready (code page 437); empty when it says it all.
std::string printerStatusReason(WindowKit& kit, int port);

}  // namespace vemo
