// The message table of the error numbers and the text of the critical-error report.
#include "shell/error_report.h"

#include <utility>

#include "data/records.h"
#include "platform/cp437.h"

namespace vemo {

namespace {

const std::pair<int, const char*> kMessages[] = {
    {4, "keine Daten mehr."},
    {5, "fehlerhafter Funktionsaufruf"},
    {6, "Ueberfluss"},
    {7, "kein Speicher"},
    {9, "Zugriff ueber Feldgrenzen."},
    {11, "Division durch null."},
    {12, "ungueltig im Direktmodus"},
    {14, "kein Speicher mehr fuer Zeichenketten."},
    {16, "Zeichenkettenformel zu komplex"},
    {17, "kann nicht weiter"},
    {19, "kein RESUME"},
    {20, "RESUME ohne Fehler"},
    {24, "Geraet Zeitfehler"},
    {25, "Geraet Fehler"},
    {27, "kein Papier"},
    {51, "Interner Fehler"},
    {52, "Falscher Dateiname oder -nummer"},
    {53, "Datei nicht gefunden"},
    {54, "Falscher Dateimodus"},
    {55, "Datei bereits geoeffnet."},
    {57, "Geraet I/O Fehler"},
    {58, "Datei existiert bereits."},
    {59, "Falsche Recordlaenge"},
    {61, "Platte/Diskette voll."},
    {64, "Falscher Dateiname"},
    {67, "Zuviele Dateien"},
    {68, "Geraet nicht verfuegbar."},
    {69, "Puffer Ueberfluss"},
    {70, "Zugriff nicht erlaubt"},
    {71, "Platte/Diskette nicht bereit"},
    {72, "Plattenfehler"},
    {73, "Feature nicht vorhanden."},
    {76, "Pfad nicht gefunden."},
    {80, "Feature entfernt."},
    {81, "ungueltiger Name."},
    {82, "Tabelle nicht gefunden"},
    {83, "Index nicht gefunden"},
    {84, "ungueltige Spalte"},
    {85, "kein aktueller Satz"},
    {86, "Indexeintrag schon vorhanden"},
    {87, "ungueltig bei Null-Index."},
    {88, "Datenbank muß repariert werden."},
    {89, "zu wenig Speicher - EMS muß zur Verfügung stehen."},
};

}  // namespace

void fillErrorTable(std::vector<std::string>& textLines) {
  if (textLines.size() < 101) textLines.resize(101);
  for (int i = 1; i <= 100; ++i) textLines[i].clear();
  for (const auto& [number, text] : kMessages) textLines[number] = cp(text);
}

std::vector<std::string> errorReportLines(int code, const std::array<std::string, 4>& lastMenuItems,
                                          const std::vector<std::string>& textLines) {
  std::string text;
  if (code >= 1 && code <= 100 && code < static_cast<int>(textLines.size())) {
    text = trimBlanks(textLines[code]);
  }
  if (text.empty()) text = "unbekannter Fehler";
  // A negative number carries its minus sign in place of the leading blank.
  std::string number = std::to_string(code);
  if (code >= 0) number.insert(0, 1, ' ');
  return {
      "Kritischer Fehler !!!",
      "Es ist ein Fehler aufgetreten der zum Abbruch des",
      "Programms fuehrt. Alle Daten wurden aber auf der",
      "Festplatte gesichert. Zuletzt wurden folgende",
      "Menupunkte bearbeitet:",
      "zuletzt: " + lastMenuItems[1],
      "davor  : " + lastMenuItems[2],
      "davor  : " + lastMenuItems[3],
      "Fehlercode: " + number,
      "Fehlerbezeichnung: " + text,
  };
}

}  // namespace vemo
