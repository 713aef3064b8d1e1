// The message table of the error numbers and the text of the critical-error report.
#include "shell/error_report.h"

#include <string>

#include "data/records.h"
#include "platform/cp437.h"
#include "platform/errors.h"

namespace vemo {

void fillErrorTable(std::vector<std::string>& textLines) {
  // Error numbers index the store directly, so 101 entries are needed for number 100. A longer
  // store keeps its size, and entry 0 and those above 100 stay untouched.
  if (textLines.size() < 101) textLines.resize(101);
  for (size_t i = 1; i <= 100; ++i) textLines[i].clear();
  for (int i = 1; i <= 100; ++i) textLines[size_t(i)] = cp(std::string(errorText(i)));
}

std::vector<std::string> errorReportLines(int code, const std::array<std::string, 4>& lastMenuItems,
                                          const std::vector<std::string>& textLines,
                                          bool allSaved) {
  std::string text;
  // The size test covers a store shorter than the table. Codes such as 0, -5 or 101 skip the
  // lookup and leave the text empty.
  if (code >= 1 && code <= 100 && code < static_cast<int>(textLines.size())) {
    text = trimBlanks(textLines[size_t(code)]);
  }
  // Also catches numbers whose table entry is empty or blank.
  if (text.empty()) text = "unbekannter Fehler";
  // A negative number carries its minus sign in place of the leading blank.
  std::string number = std::to_string(code);
  // 53 becomes " 53", giving two blanks after "Fehlercode:".
  if (code >= 0) number.insert(0, 1, ' ');
  // The literals are plain ASCII and need no cp(); fillErrorTable has already converted the error
  // text.
  return {
      "Kritischer Fehler !!!",
      "Es ist ein Fehler aufgetreten der zum Abbruch des",
      allSaved ? "Programms fuehrt. Alle Daten wurden aber auf der"
               : "Programms fuehrt. Nicht alle Daten konnten auf der",
      allSaved ? "Festplatte gesichert. Zuletzt wurden folgende"
               : "Festplatte gesichert werden. Zuletzt wurden folgende",
      "Menupunkte bearbeitet:",
      "zuletzt: " + lastMenuItems[1],
      "davor  : " + lastMenuItems[2],
      "davor  : " + lastMenuItems[3],
      "Fehlercode: " + number,
      "Fehlerbezeichnung: " + text,
  };
}

}  // namespace vemo
