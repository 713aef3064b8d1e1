// The form event wait: keys and mouse presses turned into field events, with focus
// movement, activation and the editing inside input fields, number fields and pick lists.
#include <algorithm>

#include "windowkit/kitinternal.h"

namespace vemo {

using namespace kit;

namespace {

// The highest usable id, not the number of fields present: slot 0 is unused and ids may have gaps.
// A form with no slots gives -1, which is why callers test for n <= 0 or simply loop zero times.
int fieldCount(const WindowKit& kit) {
  return static_cast<int>(kit.form.fields.size()) - 1;
}

// The next (step +1) or previous (-1) field in id order after `from`, wrapping.
int neighbourField(const WindowKit& kit, int from, int step) {
  int n = fieldCount(kit);
  if (n <= 0) return 0;
  int id = from;
  // n steps visit each id once. From focus 0 a forward step starts at id 1 and a backward one
  // wraps to n; from a valid id the walk ends on that id itself, so a single field keeps the
  // focus.
  for (int i = 0; i < n; ++i) {
    id += step;
    if (id > n) id = 1;
    if (id < 1) id = n;
    if (findField(kit, id)) return id;
  }
  return findField(kit, from) ? from : 0;
}

// Options are radio fields even in group 0, whereas a button needs a group above 0; with group 0
// it is an independent toggle.
bool isRadio(const FormField& f) {
  return f.kind == FieldKind::Option || (f.kind == FieldKind::Button && f.group > 0);
}

// The kind must match too, so an option and a button with the same group number do not switch each
// other off.
bool inGroupWith(const FormField& a, const FormField& b) {
  return isRadio(a) && a.kind == b.kind && a.group == b.group;
}

void chooseInGroup(WindowKit& kit, int id) {
  const FormField* chosen = findField(kit, id);
  if (!chosen) return;
  FormField c = *chosen;
  for (int other = 1; other <= fieldCount(kit); ++other) {
    FormField* f = findField(kit, other);
    if (!f || (other != id && !inGroupWith(c, *f))) continue;
    int state = other == id ? 1 : 0;
    // Members whose state is unchanged are not redrawn. The chosen one is redrawn even so, because
    // activate may just have drawn it with its pressed picture.
    if (f->state != state || other == id) {
      f->state = state;
      drawField(kit, other);
    }
  }
}

// The pressed look is not stored in the field. It has to be presented here, since the caller's
// next drawField puts the normal look back before waitEvent presents again.
void showPressed(WindowKit& kit, int id) {
  drawField(kit, id, true);
  presentNow(*kit.platform);
}

// Shared by Enter, Space and mouse presses. Number fields, input fields and pick lists have
// nothing to switch here, yet handleKey still reports Enter on them as an activation.
void activate(WindowKit& kit, int id) {
  FormField* f = findField(kit, id);
  if (!f) return;
  switch (f->kind) {
    case FieldKind::Button:
      showPressed(kit, id);
      if (f->group > 0) {
        chooseInGroup(kit, id);
      } else {
        f->state ^= 1;
        drawField(kit, id);
      }
      break;
    case FieldKind::CheckBox:
      showPressed(kit, id);
      f->state ^= 1;
      drawField(kit, id);
      break;
    case FieldKind::Option:
      chooseInGroup(kit, id);
      break;
    case FieldKind::TextButton:
      showPressed(kit, id);
      drawField(kit, id);
      break;
    default:
      break;
  }
}

bool spaceActivates(const FormField& f) {
  return f.kind == FieldKind::Button || f.kind == FieldKind::CheckBox ||
         f.kind == FieldKind::Option || f.kind == FieldKind::TextButton;
}

// The bound string receives the text at full width, including its trailing spaces.
void storeInput(FormField& f) {
  if (f.bound) *f.bound = f.text;
}

// Editing keys of an input field; false when the key is not one of them.
bool editInput(FormField& f, int key) {
  // The text length is the field's fixed width. Each edit below keeps it: a removal appends a
  // space, an insertion drops the last character. The cursor stays within 0 to last.
  int width = static_cast<int>(f.text.size());
  if (width == 0) return false;
  int last = width - 1;
  switch (key) {
    case key::Left:
      f.cursor = std::max(f.cursor - 1, 0);
      return true;
    case key::Right:
      f.cursor = std::min(f.cursor + 1, last);
      return true;
    case key::Home:
      f.cursor = 0;
      return true;
    case key::End: {
      size_t end = f.text.find_last_not_of(' ');
      // The cursor goes behind the last non-blank character but stays inside the field: at width
      // 5, "ABC  " gives cell 3, a full "ABCDE" gives 4 and a blank text 0.
      f.cursor = end == std::string::npos ? 0 : std::min(static_cast<int>(end) + 1, last);
      return true;
    }
    case key::Insert:
      f.insert = !f.insert;
      return true;
    case key::Backspace:
      if (f.cursor > 0) {
        f.text.erase(size_t(f.cursor - 1), 1);
        f.text += ' ';
        --f.cursor;
        storeInput(f);
      }
      return true;
    case key::Delete:
      f.text.erase(size_t(f.cursor), 1);
      f.text += ' ';
      storeInput(f);
      return true;
    default:
      break;
  }
  if (key < 32 || key > 255) return false;
  char c = static_cast<char>(key);
  // A refused character still counts as handled, so handleKey does not pass it on as a free key.
  if (!f.allowed.empty() && f.allowed.find(c) == std::string::npos) return true;  // refused
  if (f.insert) {
    // With "ABC " and the cursor on 1, typing X gives "AXBC". In a full field the last character
    // is lost.
    f.text.insert(f.text.begin() + f.cursor, c);
    f.text.pop_back();
  } else {
    f.text[size_t(f.cursor)] = c;
  }
  f.cursor = std::min(f.cursor + 1, last);
  storeInput(f);
  return true;
}

// Pastes code page 437 text into an input field as if it were typed, the field's allowed
// characters included; it stops once the field's last cell is written, so that a longer
// text does not push out what was pasted first.
bool pasteInput(FormField& f, const std::string& bytes) {
  const int last = static_cast<int>(f.text.size()) - 1;
  if (last < 0) return false;
  for (char c : bytes) {
    if (!f.allowed.empty() && f.allowed.find(c) == std::string::npos) continue;
    const bool atLast = f.cursor == last;
    editInput(f, static_cast<uint8_t>(c));
    if (atLast) break;
  }
  return true;
}

// The keys that paste: Ctrl+V and Shift+Insert the clipboard, the middle button the
// primary selection.
bool isPasteKey(int key) {
  return key == key::CtrlV || key == key::ShiftInsert || key == key::PastePrimary;
}

// An input field's part of a key: a paste, Ctrl+C (copies the text without its trailing
// blanks) or an editing key; true when the field changed or took the key.
bool inputFieldKey(WindowKit& kit, FormField& f, int key) {
  if (isPasteKey(key)) return pasteInput(f, pastedText(kit, key == key::PastePrimary));
  if (key == key::CtrlC) {
    copyText(kit, f.text);
    return false;
  }
  return editInput(f, key);
}

// The value stays within 1 to positions and does not wrap. At either end the key still counts as
// handled.
bool moveNumber(FormField& f, int key) {
  switch (key) {
    case key::Left:
    case key::Down:
      f.value = std::max(f.value - 1, 1);
      return true;
    case key::Right:
    case key::Up:
      f.value = std::min(f.value + 1, f.positions);
      return true;
    case key::Home:
      f.value = 1;
      return true;
    case key::End:
      f.value = f.positions;
      return true;
    default:
      return false;
  }
}

int lastTop(const FormField& f) {
  int lines = pickListLines(f);
  // The first line shown when the last row is at the bottom. With 10 lines in 3 columns and 2
  // rows: (9 / 3 - 2 + 1) * 3 = 6. A list that fits gives a negative number, raised to 0.
  return std::max(((lines - 1) / f.columns - f.rows + 1) * f.columns, 0);
}

bool movePickList(FormField& f, int key) {
  int page = f.rows * f.columns;
  switch (key) {
    case key::Up:
      scrollPickListTo(f, f.current - f.columns < 0 ? f.current : f.current - f.columns);
      return true;
    case key::Down:
      if (f.current + f.columns < pickListLines(f)) scrollPickListTo(f, f.current + f.columns);
      return true;
    case key::Left:
      scrollPickListTo(f, f.current - 1);
      return true;
    case key::Right:
      scrollPickListTo(f, f.current + 1);
      return true;
    case key::PgUp:
      f.top = std::max(f.top - page, 0);
      scrollPickListTo(f, f.current - page);
      return true;
    case key::PgDn:
      f.top = std::min(f.top + page, lastTop(f));
      scrollPickListTo(f, f.current + page);
      return true;
    case key::Home:
      scrollPickListTo(f, 0);
      return true;
    case key::End:
      scrollPickListTo(f, pickListLines(f) - 1);
      return true;
    default:
      return false;
  }
}

bool moveInGroup(WindowKit& kit, int id, int key) {
  const FormField* f = findField(kit, id);
  if (!f) return false;
  int step = (key == key::Down || key == key::Right) ? 1
             : (key == key::Up || key == key::Left)  ? -1
                                                     : 0;
  // False lets handleKey go on to test the key for Space.
  if (step == 0 || !isRadio(*f)) return false;
  FormField self = *f;
  int n = fieldCount(kit);
  // The walk wraps and comes back to id at the latest, so a group of one chooses its only member
  // again.
  for (int other = id, i = 0; i < n; ++i) {
    other += step;
    if (other > n) other = 1;
    if (other < 1) other = n;
    const FormField* g = findField(kit, other);
    if (g && inGroupWith(self, *g)) {
      setFocus(kit, other);
      chooseInGroup(kit, other);
      return true;
    }
  }
  return true;
}

// Fields that take Up and Down themselves: number fields count with them, pick lists move
// their line and radio groups their choice. Elsewhere the two keys move the focus like
// Shift+Tab and Tab.
bool usesUpAndDown(const FormField* f) {
  return f && (f->kind == FieldKind::NumberField || f->kind == FieldKind::PickList || isRadio(*f));
}

// The form's help button: the first button showing the help pictures; 0 for none.
int helpButton(const WindowKit& kit) {
  for (int id = 1; id <= fieldCount(kit); ++id) {
    const FormField* f = findField(kit, id);
    if (f && f->kind == FieldKind::Button && f->pictures.off == kHelpPictures.off) return id;
  }
  return 0;
}

FormEvent handleKey(WindowKit& kit, int key) {
  int id = kit.form.focus;
  if (key == key::F1) {
    // F1 presses the help button as a click would, but leaves the focus where it is.
    int help = helpButton(kit);
    if (help == 0) return {id, false, key};
    activate(kit, help);
    return {help, true, key};
  }
  FormField* f = findField(kit, id);
  const bool focusKey = key == key::Tab || key == key::ShiftTab ||
                        ((key == key::Up || key == key::Down) && !usesUpAndDown(f));
  if (focusKey) {
    int next = neighbourField(kit, id, key == key::Tab || key == key::Down ? 1 : -1);
    setFocus(kit, next);
    return {kit.form.focus, false, key};
  }
  if (!f) return {id, false, key};
  if (key == key::Enter) {
    activate(kit, id);
    return {id, true, key};
  }
  if (key == key::Esc) return {id, false, key};
  bool changed = false;
  switch (f->kind) {
    case FieldKind::InputField:
      changed = inputFieldKey(kit, *f, key);
      break;
    case FieldKind::NumberField:
      changed = moveNumber(*f, key);
      break;
    case FieldKind::PickList:
      changed = movePickList(*f, key);
      break;
    case FieldKind::Option:
    case FieldKind::Button:
      if (moveInGroup(kit, id, key)) return {kit.form.focus, false, key};
      break;
    default:
      break;
  }
  if (changed) {
    drawField(kit, id);
    return {id, false, key};
  }
  if (key == key::Space && kit.form.spaceActivates && spaceActivates(*f)) {
    activate(kit, id);
    return {id, true, key};
  }
  return {id, false, key};
}

// The edges are inclusive, so the rectangle {0, 0, -1, -1} contains no point.
bool contains(const Rect& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A left press at screen pixel (x, y); false when it hit no field.
bool handleClick(WindowKit& kit, int x, int y, FormEvent& event) {
  const Window* w = findWindow(kit, kit.form.window);
  if (!w) return false;
  // Where hit areas overlap, the lowest id gets the press.
  for (int id = 1; id <= fieldCount(kit); ++id) {
    FormField* f = findField(kit, id);
    if (!f || !contains(fieldHitRect(kit, *f), x, y)) continue;
    setFocus(kit, id);
    int cellColumn = (x - interiorX(*w)) / kCellWidth;
    int cellRow = (y - interiorY(*w)) / kCellHeight;
    event = {id, true, 0};
    switch (f->kind) {
      case FieldKind::NumberField: {
        // Must match the start column in drawNumber. With column 2 and a label of 5 characters the
        // positions begin at cell 9, so a press on cell 11 sets the value 3. A press on the label
        // leaves the value alone.
        int start = f->column + static_cast<int>(f->label.text.size()) + 2;
        if (cellColumn >= start && cellColumn < start + f->positions)
          f->value = cellColumn - start + 1;
        drawField(kit, id);
        break;
      }
      case FieldKind::InputField:
        f->cursor = std::clamp(cellColumn - f->textColumn, 0,
                               std::max(static_cast<int>(f->text.size()) - 1, 0));
        drawField(kit, id);
        event.activated = false;
        break;
      case FieldKind::PickList: {
        int arrows = f->column + f->columns * f->columnWidth;
        if (cellColumn == arrows) {
          event.activated = false;
          int page = f->rows * f->columns;
          if (cellRow == f->row && f->top > 0) {
            f->top -= f->columns;
            // Scrolling by arrow moves the window, not the choice; the current line is only pulled
            // along when it would leave the visible page.
            f->current = std::min(f->current, f->top + page - 1);
          } else if (cellRow == f->row + f->rows - 1 && f->top < lastTop(*f)) {
            f->top += f->columns;
            f->current = std::max(f->current, f->top);
          }
        } else {
          int line =
              f->top + (cellRow - f->row) * f->columns + (cellColumn - f->column) / f->columnWidth;
          // A press on an empty cell behind the last line moves the focus but neither chooses nor
          // activates.
          if (line < pickListLines(*f))
            f->current = line;
          else
            event.activated = false;
        }
        drawField(kit, id);
        break;
      }
      default:
        activate(kit, id);
        break;
    }
    return true;
  }
  return false;
}

// Wheel notches (+ up) over the form: the pick list under the pointer, else the focused
// one, shows three lines further per notch, its cursor kept on the lines shown. False
// when no list moved.
bool turnWheel(WindowKit& kit, const MouseState& m, int notches, FormEvent& event) {
  int id = 0;
  for (int i = 1; i <= fieldCount(kit) && id == 0; ++i) {
    const FormField* f = findField(kit, i);
    if (f && f->kind == FieldKind::PickList && contains(fieldHitRect(kit, *f), m.x, m.y)) id = i;
  }
  if (id == 0) id = kit.form.focus;
  FormField* f = findField(kit, id);
  if (!f || f->kind != FieldKind::PickList) return false;
  constexpr int kWheelLines = 3;
  const int top = std::clamp(f->top - notches * kWheelLines * f->columns, 0, lastTop(*f));
  if (top == f->top) return false;
  f->top = top;
  f->current = std::clamp(f->current, top, top + f->rows * f->columns - 1);
  f->current = std::min(f->current, pickListLines(*f) - 1);
  drawField(kit, id);
  event = {id, false, 0};
  return true;
}

}  // namespace

FormEvent waitEvent(WindowKit& kit) {
  Platform& p = *kit.platform;
  kit.unreadPress = 0;
  for (;;) {
    presentNow(p);
    if (int key = pollKey(p)) return handleKey(kit, key);
    MouseState m = readKitMouse(kit);
    FormEvent event;
    // Without a mouse driver there is no wheel either.
    const bool mouse = p.display == nullptr || p.display->mouseDriverPresent();
    if (int notches = takeWheel(p); notches != 0 && mouse && turnWheel(kit, m, notches, event))
      return event;
    int pressed = m.buttons & ~kit.lastMouseButtons;
    kit.lastMouseButtons = m.buttons;
    if (pressed & 2) {
      kit.unreadPress = 2;
      return {0, false, 0};
    }
    if ((pressed & 1) && handleClick(kit, m.x, m.y, event)) return event;
    if ((pressed & 1) && kit.form.reportClicksOutside) {
      const Window* w = findWindow(kit, kit.form.window);
      if (w && !contains(windowRect(*w), m.x, m.y)) return {0, false, 0, true};
    }
    waitInput(p);
  }
}

void waitForActivation(WindowKit& kit) {
  for (;;) {
    FormEvent e = waitEvent(kit);
    if (e.activated || e.key == key::Esc || e.outside) return;
  }
}

}  // namespace vemo
