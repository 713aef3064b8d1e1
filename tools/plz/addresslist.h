// The records of an address list looked up one after another with the list imports'
// own lookup: a text list cut into fields as "ASCII-Datei anzeigen" cuts it, or the code
// field of a dBASE table as "DBF-Datei anzeigen" reads it. Every field looked up and
// every record without a field of a code's length goes to the row writer (when there is
// one) and into the tally; nothing of the list is kept, so memory stays flat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/fieldcutter.h"
#include "lists/plzlookup.h"
#include "plz/output.h"
#include "state/settings.h"

namespace vemo::plz {

// A failure that ends the run, with what the user is told.
struct ListFailed {
  std::string message;
};

struct Tally {
  uint64_t records = 0;
  uint64_t exact = 0, rounded = 0;  // "gefunden", "gerundet"
  uint64_t noPosition = 0, notFound = 0, noCode = 0;
  uint64_t notACode = 0;  // fields with letters looked up and not found
};

// The hit of a record among the outcomes of its fields: the first exact one, else the
// first rounded one, else a code without position, else a code not found; Skipped
// ("no code") when no field looked like a code.
void keepBetterHit(PlzMatch& best, const PlzMatch& m, std::string_view text);

// What the lookups of a list take from the settings "Begrenzer" and "runden".
struct ListSettings {
  std::string delimiterSet;  // the 16 delimiter bytes
  int roundSteps = 0;
};
ListSettings listSettingsOf(const ProgramSettings& s);
// A delimiter text given on the command line, as the setting would hold it: cut at 16
// bytes, blank-padded (so the blank delimits unless all 16 are given).
std::string delimiterSetOf(std::string_view text);

// The settings file "C1.PDT" in `directory` (the name matched without regard to case),
// read as the program reads it; the program's defaults when there is none. A file that
// is there but cannot be read throws ListFailed.
ProgramSettings settingsIn(const std::string& directory);

// The place table DORTE of the database file `path`, read whole and closed again; the
// file is only read, so a read-only file or mount will do. A missing, unreadable or
// damaged file throws ListFailed.
void loadPlaceTable(const std::string& path, PlzTable& table);

// The summary: the import's result window's two lines for the same counts, then the
// counts of the other outcomes.
std::string summaryText(const Tally& tally);

// A text list looked up piece by piece as it is read.
class TextListLookup {
 public:
  TextListLookup(const ListSettings& settings, const PlzTable& table, RowWriter* writer,
                 Tally& tally);
  void feed(const char* data, size_t size);
  void finish();  // the end of the text
  uint64_t recordsRead() const { return tally_.records; }

 private:
  void field(std::string_view text);
  void lineEnd();

  FieldCutter cutter_;
  int roundSteps_;
  const PlzTable& table_;
  RowWriter* writer_;
  Tally& tally_;
  bool lineHasCode_ = false;
};

// Reads a text list from `fd` to its end. A read error throws ListFailed naming `name`.
void lookUpTextList(int fd, const std::string& name, const ListSettings& settings,
                    const PlzTable& table, RowWriter* writer, Tally& tally);

// The same with a row a record (a line) for the writer: every field of the line (cut at
// every delimiter, "field1", "field2", ... as many as the longest line has), then its
// hit. The list is read twice (the first time for the number of fields; standard input
// through a temporary file), so memory stays flat.
void lookUpTextRecords(int fd, const std::string& name, const ListSettings& settings,
                       const PlzTable& table, RowWriter& writer, Tally& tally);

// A table (dBASE, CSV or Excel workbook, dbfreader.h) open for its code field; closed
// when it goes.
class DbfList {
 public:
  // Opens the table and finds its code field by name (without regard to case) or by
  // number (from 1); throws ListFailed when the table cannot be read or has no such
  // field.
  DbfList(const std::string& path, std::string_view field);
  ~DbfList();
  DbfList(const DbfList&) = delete;
  DbfList& operator=(const DbfList&) = delete;

  // Every record to the end; a record that cannot be read throws ListFailed. With
  // `records` the writer gets a row a record with all its fields.
  void lookUp(int roundSteps, const PlzTable& table, RowWriter* writer, Tally& tally,
              bool records = false);
  const std::vector<std::string>& fieldNames() const { return names_; }

 private:
  std::string path_;
  int fileNo_ = 0;
  bool open_ = false;
  std::string fieldName_;
  uint64_t fieldNumber_ = 0;
  std::vector<std::string> names_;
};

}  // namespace vemo::plz
