// Forms of the window kit: fields by id, their drawing, values, focus, and keeping a
// form across a nested one.
#include <algorithm>

#include "platform/draw.h"
#include "windowkit/kitinternal.h"

namespace vemo {

namespace kit {

// Ids start at 1 and slot 0 stays unused. A slot whose kind is still None, reserved by beginForm
// or holding only an early label, counts as no field. The pointer goes into the fields vector, so
// it must not be kept across an add call that may enlarge that vector.
FormField* findField(WindowKit& kit, int id) {
  auto& f = kit.form.fields;
  if (id < 1 || id >= static_cast<int>(f.size()) || f[size_t(id)].kind == FieldKind::None)
    return nullptr;
  return &f[size_t(id)];
}
const FormField* findField(const WindowKit& kit, int id) {
  auto& f = kit.form.fields;
  if (id < 1 || id >= static_cast<int>(f.size()) || f[size_t(id)].kind == FieldKind::None)
    return nullptr;
  return &f[size_t(id)];
}

namespace {

// Exchanges text and background colour, the two halves of the attribute: 0x1F becomes 0xF1. The
// cast drops the bits shifted out at the top.
uint8_t swapped(uint8_t a) {
  return static_cast<uint8_t>((a << 4) | (a >> 4));
}

// The text "." stands for a label that is kept but neither drawn nor counted in the button's click
// area; addPictureButton relies on it.
bool labelShown(const FieldLabel& l) {
  return l.present && l.text != ".";
}

// Right and bottom are the last pixels inside, hence the -1. With zero columns the right edge
// falls left of the left edge, so a hit test finds nothing in it.
Rect cellsRect(const Window& w, int column, int row, int columns, int rows) {
  int x = interiorX(w) + column * kCellWidth, y = interiorY(w) + row * kCellHeight;
  return {x, y, x + columns * kCellWidth - 1, y + rows * kCellHeight - 1};
}

Rect unite(Rect a, Rect b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

int pictureOf(const FormField& f, bool pressed) {
  if (pressed) return f.pictures.pressed;
  return f.state ? f.pictures.on : f.pictures.off;
}

// Measured from the "off" picture whatever the state, so the click area and the focus ring do not
// shift when the button is pressed or switched on.
Rect pictureRect(const Window& w, const FormField& f) {
  int pic = f.pictures.off;
  int x = interiorX(w) + f.column * kCellWidth, y = interiorY(w) + f.row * kCellHeight;
  return {x, y, x + pictureWidth(pic) - 1, y + pictureHeight(pic) - 1};
}

int pickListArrowColumn(const FormField& f) {
  return f.column + f.columns * f.columnWidth;
}

// The blanks matter as much as the cut: they overwrite what a longer line left in the same cells
// before scrolling.
std::string fitted(const std::string& text, int width) {
  std::string s = text.substr(0, size_t(std::max(width, 0)));
  s.resize(size_t(std::max(width, 0)), ' ');
  return s;
}

// A highlight of 0 means the label has no focus colour and keeps its normal one.
void drawLabel(WindowKit& kit, const Window& w, const FormField& f, bool focused) {
  if (!labelShown(f.label)) return;
  uint8_t attr = focused && f.label.highlight ? f.label.highlight : f.label.colour;
  printClipped(kit, w, f.column + f.label.dx, f.row + f.label.dy, resolveColour(w, attr),
               f.label.text);
}

// Lines fill the cells row by row: with 2 columns, cell 5 lands in column 1 of row 2. Cells past
// the last line are still printed, as blanks, to clear old text.
void drawPickList(WindowKit& kit, const Window& w, const FormField& f, bool focused) {
  int lines = pickListLines(f);
  uint8_t normal = resolveColour(w, f.colour);
  // A cursor colour that is 0 or equal to the normal colour would leave the current line unmarked,
  // so the swapped colours take over.
  uint8_t cursor = f.cursorColour && f.cursorColour != normal ? f.cursorColour : swapped(normal);
  for (int cell = 0; cell < f.rows * f.columns; ++cell) {
    int line = f.top + cell;
    std::string text;
    // pickListLines reports at least one line even for an empty list, so the index needs its own
    // check against the list's size.
    if (line < lines && f.list && f.first + line < static_cast<int>(f.list->size()))
      text = (*f.list)[size_t(f.first + line)];
    uint8_t attr = (line == f.current && line < lines) ? cursor : normal;
    printClipped(kit, w, f.column + (cell % f.columns) * f.columnWidth, f.row + cell / f.columns,
                 attr, fitted(text, f.columnWidth));
  }
  int arrows = pickListArrowColumn(f);
  uint8_t arrowAttr = focused ? swapped(normal) : normal;
  printClipped(kit, w, arrows, f.row, arrowAttr, std::string(1, f.top > 0 ? '\x18' : ' '));
  // With a single row both arrows share one cell and this print comes last. It therefore shows the
  // down arrow when more lines follow, and otherwise repeats the up arrow, which a blank would
  // wipe out.
  bool more = f.top + f.rows * f.columns < lines;
  printClipped(kit, w, arrows, f.row + f.rows - 1, arrowAttr,
               std::string(1, more ? '\x19' : (f.rows > 1 ? ' ' : (f.top > 0 ? '\x18' : ' '))));
}

void drawInput(WindowKit& kit, const Window& w, const FormField& f, bool focused) {
  if (!f.label.text.empty())
    printClipped(kit, w, f.column, f.row, resolveColour(w, f.label.colour), f.label.text);
  printClipped(kit, w, f.textColumn, f.row, resolveColour(w, f.colour), f.text);
  if (focused && !f.text.empty()) {
    // the cursor: an underline in the text's colour under the cursor cell
    Rect c = cellsRect(w, f.textColumn + f.cursor, f.row, 1, 1);
    uint8_t fg = resolveColour(w, f.colour) & 0x0F;
    // Insert mode gets the thin underline, overwriting the thick one.
    int thick = f.insert ? 1 : 3;
    fillBox(kit.platform->screen, {c.left, c.bottom - thick, c.right, c.bottom - 1}, fg);
  }
}

void drawNumber(WindowKit& kit, const Window& w, const FormField& f, bool focused) {
  uint8_t attr = resolveColour(w, f.colour);
  printClipped(kit, w, f.column, f.row, attr, f.label.text);
  // Two cells separate the label from the scale. handleClick and fieldHitRect compute the same
  // offset, so all three must change together, or a click picks the wrong position.
  int start = f.column + static_cast<int>(f.label.text.size()) + 2;
  for (int p = 1; p <= f.positions; ++p) {
    bool chosen = p == f.value;
    printClipped(kit, w, start + p - 1, f.row, chosen && focused ? swapped(attr) : attr,
                 std::string(1, chosen ? '\x1E' : '\xFA'));
  }
}

void drawTextButton(WindowKit& kit, const Window& w, const FormField& f, bool focused,
                    bool pressed) {
  uint8_t attr = resolveColour(w, focused && f.highlight ? f.highlight : f.colour);
  printClipped(kit, w, f.column, f.row, attr, f.text);
  Rect r = cellsRect(w, f.column, f.row, static_cast<int>(f.text.size()), 1);
  Screen& s = kit.platform->screen;
  // Exchanging the light and dark edges makes the button look pushed in. The edges run through the
  // caption's own cells, so they are drawn after the text.
  uint8_t light = pressed ? 8 : 15, dark = pressed ? 15 : 8;
  drawLine(s, r.left, r.top, r.right, r.top, light);
  drawLine(s, r.left, r.top, r.left, r.bottom, light);
  drawLine(s, r.left, r.bottom, r.right, r.bottom, dark);
  drawLine(s, r.right, r.top, r.right, r.bottom, dark);
}

}  // namespace

// Counts up to the last line that is not blank; blank lines in between still count. With first 4,
// count 10 and a list of 8 the limit is 4, and if the last two entries are blank the result is 2.
// A first beyond the list makes n negative, which the final max turns into 1, so the cursor has a
// line to stand on.
int pickListLines(const FormField& f) {
  int n = f.count;
  if (f.list) n = std::min(n, static_cast<int>(f.list->size()) - f.first);
  auto blank = [&](int line) {
    const std::string& s = (*f.list)[size_t(f.first + line)];
    return s.find_first_not_of(' ') == std::string::npos;
  };
  if (f.list)
    while (n > 0 && blank(n - 1)) --n;
  return std::max(n, 1);
}

void scrollPickListTo(FormField& f, int line) {
  int lines = pickListLines(f);
  f.current = std::clamp(line, 0, lines - 1);
  int page = f.rows * f.columns;
  if (f.current < f.top) f.top = f.current - f.current % f.columns;
  if (f.current >= f.top + page) f.top = (f.current / f.columns - f.rows + 1) * f.columns;
  f.top = std::max(f.top, 0);
}

// Must cover the cells the draw functions use, since handleClick and turnWheel find the field
// under the pointer with it. The form's window handle is used as an index directly and has to be
// valid here.
Rect fieldHitRect(const WindowKit& kit, const FormField& f) {
  const Window& w = kit.windows[size_t(kit.form.window)];
  switch (f.kind) {
    case FieldKind::Button: {
      Rect r = pictureRect(w, f);
      if (labelShown(f.label))
        r = unite(r, cellsRect(w, f.column + f.label.dx, f.row + f.label.dy,
                               static_cast<int>(f.label.text.size()), 1));
      return r;
    }
    case FieldKind::CheckBox:
    case FieldKind::Option: {
      // The same distances from field column to text as in drawField.
      int gap = f.kind == FieldKind::CheckBox ? 4 : 3;
      return unite(pictureRect(w, f),
                   cellsRect(w, f.column + gap, f.row, static_cast<int>(f.text.size()), 1));
    }
    case FieldKind::TextButton:
      return cellsRect(w, f.column, f.row, static_cast<int>(f.text.size()), 1);
    case FieldKind::NumberField:
      return cellsRect(w, f.column, f.row, static_cast<int>(f.label.text.size()) + 2 + f.positions,
                       1);
    case FieldKind::InputField:
      return cellsRect(w, f.column, f.row,
                       f.textColumn - f.column + static_cast<int>(f.text.size()), 1);
    case FieldKind::PickList:
      // The extra column holds the scroll arrows, so that clicks on them reach the list.
      return cellsRect(w, f.column, f.row, f.columns * f.columnWidth + 1, f.rows);
    case FieldKind::None:
      break;
  }
  // Right lies left of left, so no point is inside.
  return {0, 0, -1, -1};
}

// The ring is never restored from saved pixels: losing the focus paints it over in the window's
// background colour, the upper half of the attribute.
void drawFocusMark(WindowKit& kit, int id, bool focused) {
  const FormField* f = findField(kit, id);
  const Window* w = findWindow(kit, kit.form.window);
  if (!f || !w) return;
  if (f->kind != FieldKind::Button && f->kind != FieldKind::CheckBox &&
      f->kind != FieldKind::Option)
    return;
  // a ring two pixels outside the picture: light red, or the window's background
  Rect r = pictureRect(*w, *f);
  uint8_t colour = focused ? 12 : (w->colour >> 4);
  drawBox(kit.platform->screen, {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, colour);
}

// Draws from the stored state alone, so callers change the field or the focus first and draw
// afterwards. An unknown id or a missing window draws nothing, which lets callers pass id 0 or an
// empty slot. Only buttons, check boxes, options and text buttons have a pressed look.
void drawField(WindowKit& kit, int id, bool pressed) {
  const FormField* f = findField(kit, id);
  const Window* w = findWindow(kit, kit.form.window);
  if (!f || !w) return;
  bool focused = kit.form.focus == id;
  switch (f->kind) {
    case FieldKind::Button: {
      Rect r = pictureRect(*w, *f);
      drawPictureAt(kit.platform->screen, r.left, r.top, pictureOf(*f, pressed));
      drawLabel(kit, *w, *f, focused);
      // Drawn last, so that the label's cells cannot cover the ring.
      drawFocusMark(kit, id, focused);
      break;
    }
    case FieldKind::CheckBox:
    case FieldKind::Option: {
      Rect r = pictureRect(*w, *f);
      drawPictureAt(kit.platform->screen, r.left, r.top, pictureOf(*f, pressed));
      int gap = f->kind == FieldKind::CheckBox ? 4 : 3;
      uint8_t attr = focused && f->highlight ? f->highlight : f->colour;
      printClipped(kit, *w, f->column + gap, f->row, resolveColour(*w, attr), f->text);
      drawFocusMark(kit, id, focused);
      break;
    }
    case FieldKind::TextButton:
      drawTextButton(kit, *w, *f, focused, pressed);
      break;
    case FieldKind::NumberField:
      drawNumber(kit, *w, *f, focused);
      break;
    case FieldKind::InputField:
      drawInput(kit, *w, *f, focused);
      break;
    case FieldKind::PickList:
      drawPickList(kit, *w, *f, focused);
      break;
    case FieldKind::None:
      break;
  }
}

}  // namespace kit

using namespace kit;

namespace {

// Starts the field afresh, so adding an id a second time drops its old values except the label.
// Returns null when the id is below 1 or the form has no window; the add functions then do
// nothing.
FormField* addField(WindowKit& kit, int id, FieldKind kind, int column, int row) {
  if (id < 1 || !findWindow(kit, kit.form.window)) return nullptr;
  // The count given to beginForm is only a starting size; a higher id enlarges the vector.
  if (id >= static_cast<int>(kit.form.fields.size())) kit.form.fields.resize(size_t(id) + 1);
  FormField& f = kit.form.fields[size_t(id)];
  FieldLabel keep = f.label;  // a label may come before its field
  f = FormField{};
  f.kind = kind;
  f.column = column;
  f.row = row;
  f.label = keep;
  return &f;
}

// Called once the field's values are set, because it draws. If no focus was chosen, the first
// field added takes it, before the drawing, so that it appears focused at once.
void finishField(WindowKit& kit, int id) {
  if (kit.form.focus == 0) kit.form.focus = id;
  drawField(kit, id);
}

}  // namespace

// Discards the current form along with its space key and outside click settings, so
// reserveSpaceKey and reportClicksOutside belong after this call, and saveForm before it if the
// old form is still needed. The focus may name a field that is added later; 0 leaves it to the
// first one added.
void beginForm(WindowKit& kit, int handle, int fieldCount, int focus) {
  kit.form = Form{};
  kit.form.window = handle;
  kit.form.fields.resize(size_t(std::max(fieldCount, 0)) + 1);
  kit.form.focus = focus;
  // A wheel turned while no form was waiting (over the map) does not move the new form.
  if (kit.platform) kit.platform->input.wheel = 0;
}

// A group above 0 makes the button one choice among those of the same group; with group 0 each
// activation toggles its state.
void addButton(WindowKit& kit, int id, int column, int row, int group, int state,
               ButtonPictures pictures) {
  FormField* f = addField(kit, id, FieldKind::Button, column, row);
  if (!f) return;
  f->group = group;
  f->state = state ? 1 : 0;
  f->pictures = pictures;
  finishField(kit, id);
}

void addLabel(WindowKit& kit, int id, int dx, int dy, uint8_t colour, uint8_t highlight,
              const std::string& text) {
  if (id < 1 || !findWindow(kit, kit.form.window)) return;
  if (id >= static_cast<int>(kit.form.fields.size())) kit.form.fields.resize(size_t(id) + 1);
  kit.form.fields[size_t(id)].label = FieldLabel{true, dx, dy, colour, highlight, text};
  // Draws nothing while the field itself is missing; addField then keeps the label and finishField
  // draws it.
  drawField(kit, id);
}

void addPictureButton(WindowKit& kit, int id, int column, int row, ButtonPictures pictures) {
  addButton(kit, id, column, row, 0, 0, pictures);
  addLabel(kit, id, 7, 0, 0x77, 0x7F, ".");
}

void addOption(WindowKit& kit, int id, int column, int row, uint8_t colour,
               const std::string& label, uint8_t labelColour, int group, int state) {
  FormField* f = addField(kit, id, FieldKind::Option, column, row);
  if (!f) return;
  f->colour = colour;
  f->text = label;
  f->highlight = labelColour;
  f->group = group;
  f->state = state ? 1 : 0;
  f->pictures = kRadioPictures;
  finishField(kit, id);
}

void addCheckBox(WindowKit& kit, int id, int column, int row, uint8_t colour,
                 const std::string& label, uint8_t labelColour, int state) {
  FormField* f = addField(kit, id, FieldKind::CheckBox, column, row);
  if (!f) return;
  f->colour = colour;
  f->text = label;
  f->highlight = labelColour;
  f->state = state ? 1 : 0;
  f->pictures = kCheckBoxPictures;
  finishField(kit, id);
}

void addTextButton(WindowKit& kit, int id, int column, int row, uint8_t colour,
                   const std::string& caption, uint8_t highlight) {
  FormField* f = addField(kit, id, FieldKind::TextButton, column, row);
  if (!f) return;
  f->colour = colour;
  f->highlight = highlight;
  f->text = caption;
  finishField(kit, id);
}

void addNumberField(WindowKit& kit, int id, int column, int row, int positions, int value,
                    uint8_t colour, const std::string& label) {
  FormField* f = addField(kit, id, FieldKind::NumberField, column, row);
  if (!f) return;
  // At least one position, since the clamp below needs a range whose upper end is not under 1.
  f->positions = std::max(positions, 1);
  f->value = std::clamp(value, 1, f->positions);
  f->colour = colour;
  f->label.text = label;
  finishField(kit, id);
}

// The buffer's length fixes the field's width for good; editing and setFieldText keep it. The
// bound string receives the text on each change, not here, and must outlive the form and its saved
// copies.
void addInputField(WindowKit& kit, int id, int column, int row, const std::string& label,
                   uint8_t labelColour, uint8_t colour, const std::string& allowed,
                   const std::string& buffer, std::string* bound) {
  FormField* f = addField(kit, id, FieldKind::InputField, column, row);
  if (!f) return;
  f->label.text = label;
  f->label.colour = labelColour;
  f->colour = colour;
  f->allowed = allowed;
  f->text = buffer;
  f->bound = bound;
  // One blank cell follows a label: "Name" at column 2 puts the text at column 7. Without a label
  // the text starts at the field's column.
  f->textColumn = column + static_cast<int>(label.size()) + (label.empty() ? 0 : 1);
  size_t end = f->text.find_last_not_of(' ');
  // Behind the last character typed, but inside the field: "AB   " gives 2, while a full "ABCDE"
  // gives 4.
  f->cursor = end == std::string::npos
                  ? 0
                  : std::min(static_cast<int>(end) + 1, static_cast<int>(f->text.size()) - 1);
  if (f->text.empty()) f->cursor = 0;
  finishField(kit, id);
}

void addPickList(WindowKit& kit, int id, const std::vector<std::string>& list,
                 const PickListLayout& layout) {
  FormField* f = addField(kit, id, FieldKind::PickList, layout.column, layout.row);
  if (!f) return;
  // The minimum of 1 also protects the divisions by columns and columnWidth in drawing, scrolling
  // and clicks.
  f->columnWidth = std::max(layout.columnWidth, 1);
  f->rows = std::max(layout.rows, 1);
  f->columns = std::max(layout.columns, 1);
  // Only the address is kept: the list must outlive the form and its saved copies. Its contents
  // may change, followed by refreshField.
  f->list = &list;
  f->first = std::max(layout.first, 0);
  f->count = std::max(layout.count, 0);
  f->colour = layout.colour;
  f->cursorColour = layout.cursorColour;
  finishField(kit, id);
}

// Space then no longer activates the focused field; Enter still does.
void reserveSpaceKey(WindowKit& kit) {
  kit.form.spaceActivates = false;
}

// waitEvent then also returns for a left press outside the form's window, which ends
// waitForActivation.
void reportClicksOutside(WindowKit& kit) {
  kit.form.reportClicksOutside = true;
}

// The new focus is stored before both fields are drawn, because drawField compares against it;
// otherwise the old field would keep its highlight.
void setFocus(WindowKit& kit, int id) {
  if (!findField(kit, id) || kit.form.focus == id) return;
  int old = kit.form.focus;
  kit.form.focus = id;
  drawField(kit, old);
  drawField(kit, id);
}

int focusedField(const WindowKit& kit) {
  return kit.form.focus;
}

// Lines and cursor cells count from 1 for callers but from 0 inside: current 0 is reported as 1. A
// pick list's value is relative to its first entry, not to the start of the list. An unknown field
// gives 0.
int fieldValue(const WindowKit& kit, int id) {
  const FormField* f = findField(kit, id);
  if (!f) return 0;
  switch (f->kind) {
    case FieldKind::NumberField:
      return f->value;
    case FieldKind::PickList:
      return f->current + 1;
    case FieldKind::InputField:
      return f->cursor + 1;
    default:
      return f->state;
  }
}

std::string fieldText(const WindowKit& kit, int id) {
  const FormField* f = findField(kit, id);
  return f ? f->text : std::string();
}

void setFieldValue(WindowKit& kit, int id, int value) {
  FormField* f = findField(kit, id);
  if (!f) return;
  switch (f->kind) {
    case FieldKind::NumberField:
      f->value = std::clamp(value, 1, f->positions);
      break;
    case FieldKind::PickList:
      scrollPickListTo(*f, value - 1);
      break;
    case FieldKind::InputField:
      f->cursor = std::clamp(value - 1, 0, std::max(static_cast<int>(f->text.size()) - 1, 0));
      break;
    default:
      // Changes this field alone; the others of a radio group keep their state.
      f->state = value ? 1 : 0;
      break;
  }
  drawField(kit, id);
}

void setFieldText(WindowKit& kit, int id, const std::string& text) {
  FormField* f = findField(kit, id);
  if (!f) return;
  if (f->kind == FieldKind::InputField) {
    // Cut or filled with blanks to the field's width: in 5 cells "AB" becomes "AB   " and
    // "ABCDEFG" becomes "ABCDE". The allowed characters are not checked here.
    std::string t = text.substr(0, f->text.size());
    t.resize(f->text.size(), ' ');
    f->text = t;
    if (f->bound) *f->bound = t;
    f->cursor = std::min<int>(f->cursor, std::max(static_cast<int>(f->text.size()) - 1, 0));
  } else {
    f->text = text;
  }
  drawField(kit, id);
}

void refreshField(WindowKit& kit, int id) {
  if (FormField* f = findField(kit, id); f && f->kind == FieldKind::PickList)
    scrollPickListTo(*f, f->current);
  drawField(kit, id);
}

void resetPickList(WindowKit& kit, int id) {
  FormField* f = findField(kit, id);
  if (!f || f->kind != FieldKind::PickList) return;
  f->top = 0;
  f->current = 0;
  drawField(kit, id);
}

void refreshForm(WindowKit& kit) {
  for (int id = 1; id < static_cast<int>(kit.form.fields.size()); ++id) drawField(kit, id);
}

// Pushes a copy, so nested saves come back in reverse order; the current form stays in use until
// beginForm replaces it.
void saveForm(WindowKit& kit, FormBuffer& buffer) {
  buffer.forms.push_back(kit.form);
}

// An empty buffer leaves the current form as it is. If the saved form's window no longer exists,
// the form returns without being drawn.
void restoreForm(WindowKit& kit, FormBuffer& buffer) {
  if (buffer.forms.empty()) return;
  kit.form = std::move(buffer.forms.back());
  buffer.forms.pop_back();
  if (findWindow(kit, kit.form.window)) refreshForm(kit);
}

}  // namespace vemo
