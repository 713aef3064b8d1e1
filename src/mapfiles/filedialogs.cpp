// The file selector, the save-as dialog and the file-name check.
//
// File selector
//   The name in effect is drive + directory + name; the name is a file name or a
//   wildcard pattern. The name field takes effect only with Enter, which parses it and
//   then acts as OK.
//
//       file list entry chosen ---> its name shown in the name field
//       the same entry again  ----> ends with drive + directory + that name
//       directory or drive entry -> lists filled again for it (name = mask)
//       OK, name without "*" -----> ends with drive + directory + name
//       OK, name with "*" --------> it becomes the mask, lists filled again
//       cancel -------------------> ends with ""
//
//   The file list lives in textLines (entries 1..200), the directory and drive list in
//   a list of its own. Names chosen from the list are handed out together with their host
//   paths, so the very file listed opens whatever bytes its host name holds.
#include "mapfiles/filedialogs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/records.h"
#include "mapfiles/mapnames.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace vemo {

namespace {

constexpr int kMaxFiles = 200;
constexpr int kMaxDirectories = 50;
constexpr int kDriveEntries = 26;
const char* const kNoFiles = "keine!";

// Field ids of the file selector.
enum SelectorField { kName = 1, kFiles, kDirectories, kOk, kCancel, kSelectorFields = 5 };

std::string upperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string lowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string trimTrailing(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The sort key of a list entry: its first 12 characters as unsigned bytes.
bool keyLess(const std::string& a, const std::string& b) {
  const size_t n = 12;
  for (size_t i = 0; i < n; ++i) {
    int ca = i < a.size() ? static_cast<uint8_t>(a[i]) : -1;
    int cb = i < b.size() ? static_cast<uint8_t>(b[i]) : -1;
    if (ca != cb) return ca < cb;
    if (ca < 0) return false;
  }
  return false;
}

// In-place quicksort of entries first..last with an explicit stack of index pairs; the
// pivot is the entry at the middle index, (first + last) / 2 rounded with halves to
// even. `hosts` (when not empty) is kept in step with `list`.
void sortEntries(std::vector<std::string>& list, std::vector<std::string>& hosts, int first,
                 int last) {
  std::vector<std::pair<int, int>> stack;
  if (first < last) stack.emplace_back(first, last);
  auto swapAt = [&](int i, int j) {
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    if (!hosts.empty()) std::swap(hosts[static_cast<size_t>(i)], hosts[static_cast<size_t>(j)]);
  };
  while (!stack.empty()) {
    auto [lo, hi] = stack.back();
    stack.pop_back();
    const int mid = static_cast<int>(std::nearbyint((lo + hi) / 2.0));
    const std::string pivot = list[static_cast<size_t>(mid)];
    int i = lo, j = hi;
    while (i <= j) {
      while (keyLess(list[static_cast<size_t>(i)], pivot)) ++i;
      while (keyLess(pivot, list[static_cast<size_t>(j)])) --j;
      if (i <= j) swapAt(i++, j--);
    }
    if (lo < j) stack.emplace_back(lo, j);
    if (i < hi) stack.emplace_back(i, hi);
  }
}

struct Selector {
  ProgramState& st;
  std::string& mask;
  std::string drive;  // "C:"
  int driveNo = kDriveC;
  std::string dir;   // begins and ends with "\"
  std::string name;  // file name or pattern in effect
  std::vector<std::string> dirs;
  std::vector<std::string> hosts;  // host paths of the file list entries, from index 1
  int lastChosen = 0;              // file list entry chosen last; 0 = none
  int handle = 0;
  std::string shownDirectory;

  Selector(ProgramState& s, std::string& m) : st(s), mask(m) {}

  // "\" + the drive's current directory + "\", or "\" for the root (and for a drive that
  // does not exist).
  static std::string currentDirectoryOf(int drive) {
    std::string cur = currentDirectory(drive);
    if (cur.empty() || cur == "\\") return "\\";
    if (cur[0] != '\\') cur = "\\" + cur;
    return cur + "\\";
  }

  // The name in the name field, with the cursor after it.
  void showName() {
    setFieldText(st.kit, kName, name);
    setFieldValue(st.kit, kName, std::min<int>(static_cast<int>(name.size()), 31) + 1);
  }

  // The name field's text (or the initial name) into drive, directory and name.
  void parseName(const std::string& text) {
    std::string t = upperCase(trimBlanks(text));
    if (t.empty()) t = mask;
    const size_t colon = t.find(':');
    int dosDrive = currentDrive();
    if (colon != std::string::npos) {
      drive = upperCase(t.substr(0, colon + 1));
      t = t.substr(colon + 1);
      dosDrive = drive.size() == 2 && drive[0] >= 'A' && drive[0] <= 'Z' ? drive[0] - 'A' + 1 : 0;
    } else {
      drive = std::string(1, static_cast<char>('A' + dosDrive - 1)) + ":";
    }
    driveNo = dosDrive;
    if (t.empty() || t[0] != '\\') t = currentDirectoryOf(dosDrive) + t;
    const size_t cut = t.rfind('\\');
    dir = t.substr(0, cut + 1);
    name = t.substr(cut + 1);
    if (name.empty()) name = mask;
    showName();
  }

  void fillLists() {
    dirs.clear();
    if (dir != "\\") dirs.push_back("..");
    DirSearch search;
    for (dirSearch(search, drive + dir + "*.*", kAttrDirectory);
         search.state > 0 && static_cast<int>(dirs.size()) < kMaxDirectories;
         dirSearch(search, drive + dir + "*.*", kAttrDirectory)) {
      if (search.attribute == kAttrDirectory && !search.name.empty() && search.name[0] != '.')
        dirs.push_back(upperCase(search.name));
    }
    std::vector<std::string>& files = st.textLines;
    files.assign(kTextLineCount, std::string());
    hosts.assign(files.size(), std::string());
    int count = 0;
    search = DirSearch{};
    for (dirSearch(search, drive + dir + name, kAttrDirectory);
         search.state > 0 && count < kMaxFiles;
         dirSearch(search, drive + dir + name, kAttrDirectory)) {
      if (search.attribute == kAttrDirectory) continue;
      ++count;
      files[static_cast<size_t>(count)] = lowerCase(trimBlanks(search.name));
      hosts[static_cast<size_t>(count)] = search.hostPath;
    }
    if (count == 0) files[1] = kNoFiles;
    dirs.push_back("[-A-]");
    dirs.push_back("[-B-]");
    for (int d = 3; d <= kDriveEntries && driveError(d) == 0; ++d)
      dirs.push_back(std::string("[-") + static_cast<char>('A' + d - 1) + "-]");
    std::vector<std::string> none;
    sortEntries(dirs, none, 0, static_cast<int>(dirs.size()) - 1);
    sortEntries(files, hosts, 1, std::max(count, 1));
  }

  void showLists() {
    addPickList(st.kit, kFiles, st.textLines,
                {.column = 2,
                 .row = 5,
                 .columnWidth = 13,
                 .rows = 5,
                 .columns = 2,
                 .first = 1,
                 .count = kMaxFiles,
                 .colour = 0x71});
    addPickList(st.kit, kDirectories, dirs,
                {.column = 33,
                 .row = 5,
                 .columnWidth = 12,
                 .rows = 5,
                 .columns = 1,
                 .first = 0,
                 .count = static_cast<int>(dirs.size()),
                 .colour = 0x71});
  }

  void showDirectory() {
    const std::string shown = drive + dir;
    if (shown == shownDirectory) return;
    shownDirectory = shown;
    // The line is 43 columns wide; a longer path is cut so that nothing of an earlier
    // one stays beside it.
    printText(st.kit, handle, 2, 3, 0x70, std::string(43, ' '));
    printText(st.kit, handle, 2, 3, 0x70, shown.substr(0, 43));
  }

  // The result for a name in effect; a name chosen from the list keeps its host path.
  std::string result() {
    std::string path = drive + dir + name;
    if (lastChosen > 0 && st.textLines[static_cast<size_t>(lastChosen)] == name &&
        !hosts[static_cast<size_t>(lastChosen)].empty())
      rememberHostPath(path, hosts[static_cast<size_t>(lastChosen)]);
    return path;
  }

  void chooseDirectoryEntry(const std::string& entry) {
    lastChosen = 0;
    if (name != mask) {
      name = mask;
      showName();
    }
    if (entry.find('[') != std::string::npos && entry.size() >= 3) {
      drive = std::string(1, entry[2]) + ":";
      driveNo = entry[2] - 'A' + 1;
      dir = currentDirectoryOf(driveNo);
    } else if (entry == "..") {
      if (dir != "\\") {
        const size_t cut = dir.rfind('\\', dir.size() - 2);
        dir = dir.substr(0, cut + 1);
      }
    } else {
      dir += entry + "\\";
    }
    fillLists();
    showLists();
  }

  // OK: true when the dialog ends with the name in effect.
  bool confirm() {
    if (name.find('*') == std::string::npos) return true;
    mask = name;
    lastChosen = 0;
    fillLists();
    showLists();
    setFocus(st.kit, kName);
    return false;
  }
};

}  // namespace

std::string fileSelector(ProgramState& st, const std::string& path, std::string& mask,
                         const std::string& title) {
  WindowKit& kit = st.kit;
  Selector s(st, mask);
  openWindow(kit, 16, 8, 65, 24, 54, 0x74, title, s.handle, &st.saveBuffer);
  printMarked(kit, s.handle, 2, 1, 0x70, "Datei\\s7fn\\s70ame:");
  printMarked(kit, s.handle, 11, 4, 0x70, " \\s7fD\\s70ateien               \\s7fV\\s70erz./Laufw");
  beginForm(kit, s.handle, kSelectorFields, kName);
  addInputField(kit, kName, 13, 1, "", 0x71, 0x71, "", std::string(32, ' '));
  s.parseName(path + mask);
  const std::string top = s.dir.size() > 1 ? s.dir.substr(0, s.dir.size() - 1) : std::string();
  if (fileTest(s.drive + top) != kIsDirectory) s.dir = Selector::currentDirectoryOf(s.driveNo);
  s.fillLists();
  s.showLists();
  addPictureButton(kit, kOk, 12, 13, kOkPictures);
  addPictureButton(kit, kCancel, 33, 13, kCancelPictures);
  setFocus(kit, kName);

  std::string chosen;
  for (bool done = false; !done;) {
    s.showDirectory();
    const FormEvent e = waitEvent(kit);
    if (e.field == kName && e.key == key::Enter) {
      s.lastChosen = 0;
      s.parseName(fieldText(kit, kName));
      if (s.confirm()) {
        chosen = s.result();
        done = true;
      }
      continue;
    }
    if (!e.activated) {
      if (e.key == key::AltN) setFocus(kit, kName);
      if (e.key == key::AltD) setFocus(kit, kFiles);
      if (e.key == key::AltV) setFocus(kit, kDirectories);
      continue;
    }
    switch (e.field) {
      case kFiles: {
        const int k = fieldValue(kit, kFiles);
        const std::string entry = trimTrailing(st.textLines[static_cast<size_t>(k)]);
        if (entry == kNoFiles || entry.empty()) break;
        if (k == s.lastChosen) {
          chosen = s.result();
          done = true;
          break;
        }
        s.lastChosen = k;
        s.name = entry;
        s.showName();
        break;
      }
      case kDirectories: {
        const int k = fieldValue(kit, kDirectories);
        if (k >= 1 && k <= static_cast<int>(s.dirs.size()))
          s.chooseDirectoryEntry(s.dirs[static_cast<size_t>(k - 1)]);
        break;
      }
      case kOk:
        if (s.confirm()) {
          chosen = s.result();
          done = true;
        }
        break;
      case kCancel:
        chosen.clear();
        done = true;
        break;
      default:
        break;
    }
  }
  closeWindow(kit, s.handle);
  return chosen;
}

bool isValidFileName(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  bool dotSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    const char before = i > 0 ? text[i - 1] : '\0';
    if (c == '.') {
      if (i == 0 || before == '\\' || before == ':' || dotSeen) return false;
      dotSeen = true;
      continue;
    }
    if (c <= 32) return false;
    if (std::string_view("\"/[]*?|<>+=;,").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
    if (c == '\\' && (dotSeen || before == '\\')) return false;
    if (c == ':') {
      const bool letter = (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z');
      if (i != 1 || !letter) return false;
    }
  }
  const char last = text.back();
  return last != ':' && last != '\\';
}

namespace {

// Field ids of the save-as dialog.
enum SaveAsField { kSaveName = 1, kStandard, kSaveOk, kSaveCancel, kSaveAsFields = 4 };

// The warning for a name the check refuses (or that names a directory).
void nameWarning(ProgramState& st) {
  WindowKit& kit = st.kit;
  int h = 0;
  openWindow(kit, 22, 6, 57, 18, 182, 0x4F, "W A R N U N G ! ! !", h, &st.saveBuffer);
  printText(kit, h, 3, 2, 0x4F, "Fehler im NAMEN der Datei !");
  beginForm(kit, h, 1, 1);
  addTextButton(kit, 1, 9, 6, 0x34, "     ok     ", 0x3F);
  waitForActivation(kit);
  closeWindow(kit, h);
}

// The overwrite question for an existing file: true when the user agreed.
bool mayOverwrite(ProgramState& st) {
  WindowKit& kit = st.kit;
  int h = 0;
  openWindow(kit, 17, 6, 63, 17, 49, 0x4F, "WARNUNG!", h, &st.saveBuffer);
  printText(kit, h, 1, 1, 0x4F, "Es gibt bereits eine Datei mit diesem Namen.");
  printText(kit, h, 1, 3, 0x4F, "Kann sie UEBERSCHRIEBEN werden?");
  printText(kit, h, 1, 5, 0x4F, "(alter Inhalt geht verloren)");
  beginForm(kit, h, 2, 2);
  addTextButton(kit, 1, 2, 7, 0x34, "      ok      ", 0x3F);
  addTextButton(kit, 2, 26, 7, 0x34, "    abbruch    ", 0x3F);
  FormEvent e;
  do e = waitEvent(kit);
  while (!(e.activated && (e.field == 1 || e.field == 2)));
  closeWindow(kit, h);
  return e.field == 1;
}

// What stands under the names a save of `full` writes: the file of its base name (up to
// its first ".") with `extension`, and each companion beside it ("BAY.ERN.KTE" writes
// BAY.KTE and BAY.PCX). kNothingThere when none exists, kIsFile when only files do;
// anything else (a directory, a name the file system refuses) as fileTest gives it.
int testWrittenNames(const std::string& full, const std::string& extension,
                     std::initializer_list<const char*> companions) {
  int found = fileTest(companionName(full, extension));
  for (const char* companion : companions) {
    if (found != kNothingThere && found != kIsFile) break;
    const int test = fileTest(companionName(full, companion));
    if (test != kNothingThere) found = test;
  }
  return found;
}

}  // namespace

void saveAsDialog(ProgramState& st, std::string& name, const std::string& extension,
                  int& asStandard, const std::string& title,
                  std::initializer_list<const char*> companions) {
  WindowKit& kit = st.kit;
  for (;;) {
    int h = 0;
    openWindow(kit, 14, 6, 66, 17, 49, 0x74, title, h, &st.saveBuffer);
    clearWindow(kit, h);
    printText(kit, h, 30, 2, 0x74, "(ohne Erweiterung)");
    std::string buffer = name.empty() ? std::string(8, ' ') : name.substr(0, name.find('.'));
    buffer.resize(8, ' ');
    beginForm(kit, h, kSaveAsFields, kSaveName);
    addInputField(kit, kSaveName, 3, 2, "Name der Datei: ", 0x74, 0x71, "", buffer);
    addCheckBox(kit, kStandard, 3, 5, 0x71, "als standard speichern", 0x7C, 0);
    addPictureButton(kit, kSaveOk, 3, 8, kOkPictures);
    addPictureButton(kit, kSaveCancel, 20, 8, kCancelPictures);
    FormEvent e;
    do e = waitEvent(kit);
    while (
        !(e.activated && (e.field == kSaveOk || e.field == kSaveCancel || e.field == kSaveName)));
    // Enter in the name field confirms the typed name as OK does.
    if (e.field == kSaveName) e.field = kSaveOk;
    asStandard = fieldValue(kit, kStandard);
    const std::string typed = trimBlanks(fieldText(kit, kSaveName));
    closeWindow(kit, h);
    if (e.field == kSaveCancel) {
      name = kSaveCancelled;
      return;
    }
    if (!isValidFileName(typed)) {
      nameWarning(st);
      continue;
    }
    const std::string full = typed + "." + extension;
    const int test = testWrittenNames(full, extension, companions);
    if (test == kNothingThere) {
      name = full;
      return;
    }
    // A directory of that name, or a name the file system refuses, cannot be saved to.
    if (test != kIsFile) {
      nameWarning(st);
      continue;
    }
    if (mayOverwrite(st)) {
      name = full;
      return;
    }
  }
}

}  // namespace vemo
