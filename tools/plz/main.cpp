// vemo-plz: what became of every record of an address list, offline. Each field of a
// text list (or the code field of a dBASE table) that the list imports would look up is
// looked up as they do, and written as a row with its outcome and the place found;
// records without such a field get a row of their own, so that every record is
// accounted for. --summary prints the counts instead, the import's two as its result
// window shows them.
//
//   vemo-plz [--db FILE] [--delimiters TEXT] [--round N] [--field NAME|N] [--summary]
//            [--format csv|tsv|geojson] LIST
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
#include "vemo_version.h"

namespace {

using namespace vemo;
using namespace vemo::plz;

constexpr int kExitWritten = 0, kExitFailed = 1, kExitUsage = 2;
constexpr int kExitBrokenPipe = 128 + SIGPIPE;  // as the shell reports a reader gone
constexpr size_t kMaxNumberLength = 9;

constexpr const char* kUsage =
    "usage: vemo-plz [--db FILE] [--delimiters TEXT] [--round N] [--field NAME|N] [--summary]\n"
    "                [--format csv|tsv|geojson] LIST\n"
    "LIST is a text list, or a dBASE table (named *.dbf, or with --field); - reads a text\n"
    "list from standard input. The delimiters and \"runden\" come from C1.PDT beside the\n"
    "database (C1.MDB in the working directory unless --db names one) when it is there.\n";

struct Options {
  std::string db = "C1.MDB";
  std::optional<std::string> delimiters;
  std::optional<int> round;
  std::optional<std::string> field;
  bool summary = false;
  Format format = Format::Csv;
  std::string list;
};

struct UsageError {
  std::string message;
};
struct HelpAsked {};
struct VersionAsked {};

bool endsWithDbf(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".dbf";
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
  throw UsageError{"--format takes csv, tsv or geojson, not " + text};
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
    } else if (arg == "--version") {
      throw VersionAsked{};
    } else if (arg == "--summary") {
      o.summary = true;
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
  const bool dbf = o.field.has_value() || endsWithDbf(o.list);
  if (dbf && o.list == "-") throw ListFailed{"a dBASE table cannot be read from standard input"};
  if (dbf && !o.field)
    throw ListFailed{o.list + " is a dBASE table: name its code field with --field NAME or N"};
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
  if (!o.summary) writer.emplace(out, o.format, places);
  RowWriter* rows = writer ? &*writer : nullptr;
  if (rows) rows->begin();
  try {
    if (table)
      table->lookUp(settings.roundSteps, places, rows, tally);
    else
      lookUpTextList(textFd, o.list == "-" ? "standard input" : o.list, settings, places, rows,
                     tally);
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
  } catch (const VersionAsked&) {
    std::cout << "vemo-plz " << kVemoVersion << "\n";
    return kExitWritten;
  } catch (const HelpAsked&) {
    std::cout << kUsage;
    return kExitWritten;
  } catch (const UsageError& e) {
    std::cerr << "vemo-plz: " << e.message << "\n" << kUsage;
    return kExitUsage;
  } catch (const ListFailed& e) {
    std::cerr << "vemo-plz: " << e.message << "\n";
    return kExitFailed;
  } catch (const OutputFailed& e) {
    if (e.error == EPIPE) return kExitBrokenPipe;
    std::cerr << "vemo-plz: cannot write the output: " << std::strerror(e.error) << "\n";
    return kExitFailed;
  }
}
