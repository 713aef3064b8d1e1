// The PLZ-group statistics: the group dialog, the sums per subgroup and the result table.
#include "places/statistics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "places/numbertext.h"
#include "state/currentplace.h"

namespace vemo {

namespace {

enum GroupField { kGroup = 1, kOk, kCancel, kHelp, kGroupFieldCount = kHelp };

constexpr int kSubgroups = 10;
constexpr int kNameEntry = 10, kSumEntry = 20;
constexpr double kLargestSum = 9.0e15;  // every whole number up to it is exact in a double
// The result window's interior is 44 columns wide; the sums stand right-aligned in at
// least 6 of them from column 30, further left when a sum needs more.
constexpr int kSumColumn = 30, kSumWidth = 6, kResultColumns = 44;

bool beginsWith(const PlaceRecord& row, const std::string& key) {
  return std::string_view(row.F1.data(), row.F1.size()).substr(0, key.size()) == key;
}

std::string& entry(ProgramState& st, int index) {
  return st.textLines[static_cast<size_t>(index)];
}

// Shows the group dialog; true with the typed group when the user asked for the sums.
bool askGroup(ProgramState& st, std::string& group) {
  WindowKit& kit = st.kit;
  int handle = 0;
  openWindow(kit, 17, 15, 62, 24, 49, 0x71, "Statistik", handle, &st.saveBuffer);
  setWindowColour(kit, handle, 0x70);
  clearWindow(kit, handle);
  printText(kit, handle, 1, 1, 0x70, "Welche Gruppe von PLZ soll gezeigt werden:");
  beginForm(kit, handle, kGroupFieldCount, kGroup);
  addInputField(kit, kGroup, 1, 3, "Gruppe:", 0x74, 0x70, "oO-0123456789", std::string(5, ' '));
  addPictureButton(kit, kOk, 5, 6, kOkPictures);
  addPictureButton(kit, kCancel, 18, 6, kCancelPictures);
  addButton(kit, kHelp, 32, 5, 0, 0, kHelpPictures);
  FormEvent e;
  do {
    e = waitEvent(kit);
  } while (!(e.field >= kOk && e.activated) && e.key != key::Esc && e.key != key::Enter);
  group = fieldText(kit, kGroup);
  closeWindow(kit, handle);
  // Enter counts as OK in the group field only: on cancel or help it ends the command.
  return (e.activated && e.field == kOk) || (e.key == key::Enter && e.field == kGroup);
}

void showResults(ProgramState& st) {
  WindowKit& kit = st.kit;
  size_t width = kSumWidth;
  for (int d = 0; d < kSubgroups; ++d) width = std::max(width, entry(st, d + kSumEntry).size());
  const int sumColumn = std::min(kSumColumn, kResultColumns - static_cast<int>(width));
  int handle = 0;
  openWindow(kit, 17, 8, 62, 25, 49, 0x71, "Statistik", handle, &st.saveBuffer);
  beginForm(kit, handle, 1, 1);
  for (int d = 0; d < kSubgroups; ++d) {
    printText(kit, handle, 1, d + 1, 0x70, entry(st, d));
    printText(kit, handle, 8, d + 1, 0x70, entry(st, d + kNameEntry));
    const std::string sum = std::string(width, ' ') + entry(st, d + kSumEntry);
    printText(kit, handle, sumColumn, d + 1, 0x70, sum.substr(sum.size() - width));
  }
  addButton(kit, 1, 9, 14, 0, 0, kOkPictures);
  FormEvent e;
  do {
    e = waitEvent(kit);
  } while (!e.activated && e.key != key::Esc && e.key != key::Enter);
  closeWindow(kit, handle);
}

}  // namespace

void sumGroupCounters(ProgramState& st, std::string_view group) {
  for (int i = 0; i <= 30; ++i) entry(st, i).clear();
  TableStore& tables = st.tables;
  setIndex(tables, kPlaceTable, "PLZ");
  PlaceRecord row;
  for (int d = 0; d < kSubgroups; ++d) {
    const std::string key = std::string(group) + static_cast<char>('0' + d);
    seekGe(tables, kPlaceTable, key);
    double sum = 0;
    bool any = false;
    while (!eof(tables, kPlaceTable)) {
      retrieve(tables, kPlaceTable, row);
      if (!beginsWith(row, key)) break;
      if (!any) {
        entry(st, d) = getText(row.F1);
        entry(st, d + kNameEntry) = getText(row.F2);
        any = true;
      }
      const double counter = numberValue(std::string_view(row.F7.data(), row.F7.size()));
      sum = std::clamp(std::round(sum + counter), -kLargestSum, kLargestSum);
      moveNext(tables, kPlaceTable);
    }
    if (any) entry(st, d + kSumEntry) = integerText(static_cast<int64_t>(sum));
  }
}

void showGroupStatistics(ProgramState& st) {
  const PlaceRecord current = st.placeRecord;
  std::string typed;
  if (askGroup(st, typed)) {
    sumGroupCounters(st, preparedSearchText(typed));
    showResults(st);
  }
  // Browsing goes on from the place that was current.
  restoreCurrentPlace(st, current);
}

}  // namespace vemo
