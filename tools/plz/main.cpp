// vemo-plz: what became of every record of an address list, offline. Each field of a
// text list (or the code field of a table: dBASE, CSV or Excel workbook) that the list
// imports would look up is looked up as they do, and written as a row with its outcome
// and the place found; records without such a field get a row of their own, so that
// every record is accounted for. With --records (the way a table's rows are written)
// each record is one row instead: all its own fields, then the outcome of its hit, so
// that the result joins back to the list. --summary prints the counts instead, the
// import's two as its result window shows them.
//
//   vemo-plz [--db FILE] [--delimiters TEXT] [--round N] [--field NAME|N] [--records]
//            [--summary] [--format csv|tsv|geojson|xlsx] [--bom] LIST
//
// Exit status 0 when the whole list was written, 1 when an input cannot be read (a
// message on standard error says what, and whether the output is incomplete), 2 for a
// faulty command line, 141 when the reader of the output went away.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "plz/addresslist.h"
#include "plz/output.h"
#include "plz/workbook.h"

namespace {

using namespace vemo;
using namespace vemo::plz;

constexpr int kExitWritten = 0, kExitFailed = 1, kExitUsage = 2;
constexpr int kExitBrokenPipe = 128 + SIGPIPE;  // as the shell reports a reader gone
constexpr size_t kMaxNumberLength = 9;

constexpr const char* kUsage =
    "usage: vemo-plz [--db FILE] [--delimiters TEXT] [--round N] [--field NAME|N] [--records]\n"
    "                [--summary] [--format csv|tsv|geojson|xlsx] [--bom] LIST\n"
    "LIST is a text list, or a table (*.dbf, *.csv or *.xlsx, or any with --field) whose\n"
    "code field --field names; - reads a text list from standard input. A table is written\n"
    "a row a record (--records, for a text list too): its own fields, then the outcome.\n"
    "--bom: CSV with a byte order mark, \";\" and the decimal comma, for spreadsheets.\n"
    "The delimiters and \"runden\" come from C1.PDT beside the database (C1.MDB in the\n"
    "working directory unless --db names one) when it is there.\n";

struct Options {
  std::string db = "C1.MDB";
  std::optional<std::string> delimiters;
  std::optional<int> round;
  std::optional<std::string> field;
  bool summary = false;
  bool records = false;
  bool bom = false;
  Format format = Format::Csv;
  std::string list;
};

struct UsageError {
  std::string message;
};
struct HelpAsked {};

// A list named as a table: a dBASE table, a CSV table or an Excel workbook.
bool namesTable(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.ends_with(".dbf") || lower.ends_with(".csv") || lower.ends_with(".xlsx");
}

int roundStepsOf(const std::string& text) {
  if (text.empty() || text.size() > kMaxNumberLength ||
      text.find_first_not_of("0123456789") != std::string::npos)
    throw UsageError{"--round takes a number of rounding steps (0: none), not " + text};
  return std::stoi(text);
}

Format formatOf(const std::string& text) {
  if (text == "csv") return Format::Csv;
  if (text == "tsv") return Format::Tsv;
  if (text == "geojson") return Format::GeoJson;
  if (text == "xlsx") return Format::Xlsx;
  throw UsageError{"--format takes csv, tsv, geojson or xlsx, not " + text};
}

Options parse(int argc, char** argv) {
  Options o;
  bool haveList = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    const bool takesValue = arg == "--db" || arg == "--delimiters" || arg == "--round" ||
                            arg == "--field" || arg == "--format";
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    } else if (takesValue) {
      if (++i == argc) throw UsageError{arg + " needs a value"};
      value = argv[i];
    }
    if (arg == "--db") {
      o.db = value;
    } else if (arg == "--delimiters") {
      o.delimiters = value;
    } else if (arg == "--round") {
      o.round = roundStepsOf(value);
    } else if (arg == "--field") {
      o.field = value;
    } else if (arg == "--format") {
      o.format = formatOf(value);
    } else if (arg == "--help" || arg == "-h") {
      throw HelpAsked{};
    } else if (arg == "--summary") {
      o.summary = true;
    } else if (arg == "--records") {
      o.records = true;
    } else if (arg == "--bom") {
      o.bom = true;
    } else if (arg.starts_with("--") || (arg.starts_with("-") && arg != "-")) {
      throw UsageError{"unknown option " + arg};
    } else if (haveList) {
      throw UsageError{"one LIST only"};
    } else {
      o.list = arg;
      haveList = true;
    }
  }
  if (!haveList) throw UsageError{"no LIST"};
  if (o.bom && o.format != Format::Csv) throw UsageError{"--bom is for --format csv"};
  // A table's rows are its records: written whole, so that they join back to it.
  if (o.field) o.records = true;
  return o;
}

// The directory the settings file is looked for in: the database's.
std::string databaseDirectory(const std::string& db) {
  const std::filesystem::path dir = std::filesystem::path(db).parent_path();
  return dir.empty() ? "." : dir.string();
}

// Opens a text list for reading (standard input for "-").
int openTextList(const std::string& name) {
  if (name == "-") return STDIN_FILENO;
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) throw ListFailed{name + " is a directory"};
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ListFailed{"cannot open " + name + ": " + std::strerror(errno)};
  return fd;
}

int run(const Options& o) {
  ListSettings settings = listSettingsOf(settingsIn(databaseDirectory(o.db)));
  if (o.delimiters) settings.delimiterSet = delimiterSetOf(*o.delimiters);
  if (o.round) settings.roundSteps = *o.round;
  const bool dbf = o.field.has_value() || namesTable(o.list);
  if (dbf && o.list == "-") throw ListFailed{"a table cannot be read from standard input"};
  if (dbf && !o.field)
    throw ListFailed{o.list + " is a table: name its code field with --field NAME or N"};
  // Every input is opened and checked before the first byte is written.
  std::optional<DbfList> table;
  int textFd = -1;
  if (dbf)
    table.emplace(o.list, *o.field);
  else
    textFd = openTextList(o.list);
  struct Closer {
    int fd;
    ~Closer() {
      if (fd > STDIN_FILENO) ::close(fd);
    }
  } closer{textFd};
  PlzTable places;
  loadPlaceTable(o.db, places);

  Output out(STDOUT_FILENO);
  Tally tally;
  std::optional<RowWriter> writer;
  if (!o.summary) writer.emplace(out, o.format, places, o.bom);
  RowWriter* rows = writer ? &*writer : nullptr;
  const std::string listName = o.list == "-" ? "standard input" : o.list;
  try {
    if (table) {
      if (rows && o.records)
        rows->beginRecords(table->fieldNames());
      else if (rows)
        rows->begin();
      table->lookUp(settings.roundSteps, places, rows, tally, o.records);
    } else if (rows && o.records) {
      lookUpTextRecords(textFd, listName, settings, places, *rows, tally);
    } else {
      if (rows) rows->begin();
      lookUpTextList(textFd, listName, settings, places, rows, tally);
    }
  } catch (const ListFailed& f) {
    out.flush();
    throw ListFailed{f.message + (rows ? "; the output is incomplete" : "")};
  }
  if (rows)
    rows->end();
  else
    out.put(summaryText(tally));
  out.flush();
  return kExitWritten;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away is seen as a failing write, and ends the tool quietly.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(parse(argc, argv));
  } catch (const HelpAsked&) {
    std::cout << kUsage;
    return kExitWritten;
  } catch (const UsageError& e) {
    std::cerr << "vemo-plz: " << e.message << "\n" << kUsage;
    return kExitUsage;
  } catch (const ListFailed& e) {
    std::cerr << "vemo-plz: " << e.message << "\n";
    return kExitFailed;
  } catch (const WorkbookUnavailable& e) {
    std::cerr << "vemo-plz: " << e.message << "\n";
    return kExitFailed;
  } catch (const OutputFailed& e) {
    if (e.error == EPIPE) return kExitBrokenPipe;
    std::cerr << "vemo-plz: cannot write the output: " << std::strerror(e.error) << "\n";
    return kExitFailed;
  }
}
