// Reading the settings, the place table and the lists for vemo-plz.
#include "plz/addresslist.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "data/tablestore.h"
#include "lists/asciilist.h"
#include "lists/dbf/dbfreader.h"
#include "lists/plzmatch.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vemo::plz {

namespace {

namespace fs = std::filesystem;

constexpr size_t kReadBlock = 1 << 20;
constexpr int kPlaceHandle = 1;
constexpr std::string_view kSettingsName = "C1.PDT";

std::string_view trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The file descriptor closes when the reading ends, also on the error path.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

void count(Tally& tally, PlzOutcome outcome) {
  switch (outcome) {
    case PlzOutcome::Exact:
      ++tally.exact;
      return;
    case PlzOutcome::Rounded:
      ++tally.rounded;
      return;
    case PlzOutcome::NoPosition:
      ++tally.noPosition;
      return;
    case PlzOutcome::NotFound:
      ++tally.notFound;
      return;
    case PlzOutcome::Skipped:
      return;
  }
}

// One field of a record: looked up, counted and written; false when it is of no code's
// length.
bool lookUpField(const PlzTable& table, int roundSteps, uint64_t record, uint64_t field,
                 std::string_view text, RowWriter* writer, Tally& tally) {
  const PlzMatch m = lookUpPlz(table, text, roundSteps);
  if (m.outcome == PlzOutcome::Skipped) return false;
  count(tally, m.outcome);
  if (writer) writer->lookedUp(record, field, trimmed(text), m);
  return true;
}

void recordWithoutCode(uint64_t record, uint64_t field, std::string_view text, RowWriter* writer,
                       Tally& tally) {
  ++tally.noCode;
  if (writer) writer->noCode(record, field, trimmed(text));
}

std::string dbfFieldList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  return list;
}

}  // namespace

ListSettings listSettingsOf(const ProgramSettings& s) {
  return {std::string(listDelimiters(s)), s.roundPlz};
}

std::string delimiterSetOf(std::string_view text) {
  std::string set(text.substr(0, kDelimiterSetLength));
  set.resize(kDelimiterSetLength, ' ');
  return set;
}

ProgramSettings settingsIn(const std::string& directory) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(directory, ec)) {
    if (!sameIgnoringCase(e.path().filename().string(), kSettingsName)) continue;
    const std::string path = e.path().string();
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    char bytes[kSettingsLength];
    ssize_t got = file.fd < 0 ? -1 : ::read(file.fd, bytes, sizeof bytes);
    while (got < 0 && errno == EINTR) got = ::read(file.fd, bytes, sizeof bytes);
    if (got < 0)
      throw ListFailed{"cannot read the settings file " + path + ": " + std::strerror(errno)};
    return decodeSettings(std::string_view(bytes, static_cast<size_t>(got)));
  }
  return defaultSettings();
}

void loadPlaceTable(const std::string& path, PlzTable& table) {
  try {
    TableStore store;
    // Another program's lock is waited for twice the table store's wait (10 s), then
    // given up.
    setBusyQuestion(store, {{}, [asked = false]() mutable { return !std::exchange(asked, true); }});
    open(store, path, "DORTE", Layout::Place, kPlaceHandle);
    loadPlzTable(store, kPlaceHandle, table);
    closeAll(store);
  } catch (const TablesBusy&) {
    throw ListFailed{"the place table " + path + " is in use by another program"};
  } catch (const CriticalError& e) {
    throw ListFailed{"cannot read the place table DORTE of " + path + ": " +
                     std::string(errorText(e.code)) + " (error " + std::to_string(e.code) + ")"};
  }
}

std::string summaryText(const Tally& t) {
  const auto windowLine = [&](std::string_view label, uint64_t n) {
    std::string line(label);
    // The result window writes the counts once there is a hit at all.
    if (t.exact + t.rounded > 0) {
      line.resize(static_cast<size_t>(kCountColumn - 1), ' ');
      line += resultCount(n);
    }
    return line + "\n";
  };
  return windowLine(kExactLabel, t.exact) + windowLine(kRoundedLabel, t.rounded) +
         std::string(kNoPosition) + ": " + std::to_string(t.noPosition) + "\n" +
         std::string(kNotFound) + ": " + std::to_string(t.notFound) + "\n" + std::string(kNoCode) +
         ": " + std::to_string(t.noCode) + "\n" + "records: " + std::to_string(t.records) + "\n";
}

TextListLookup::TextListLookup(const ListSettings& settings, const PlzTable& table,
                               RowWriter* writer, Tally& tally)
    : cutter_(settings.delimiterSet),
      roundSteps_(settings.roundSteps),
      table_(table),
      writer_(writer),
      tally_(tally) {}

void TextListLookup::field(std::string_view text) {
  lineHasCode_ |=
      lookUpField(table_, roundSteps_, cutter_.line(), cutter_.field(), text, writer_, tally_);
}

void TextListLookup::lineEnd() {
  ++tally_.records;
  if (!lineHasCode_) recordWithoutCode(cutter_.line(), 0, {}, writer_, tally_);
  lineHasCode_ = false;
}

void TextListLookup::feed(const char* data, size_t size) {
  cutter_.feed(
      data, size, [this](std::string_view text) { field(text); }, [this] { lineEnd(); });
}

void TextListLookup::finish() {
  cutter_.finish([this](std::string_view text) { field(text); }, [this] { lineEnd(); });
}

void lookUpTextList(int fd, const std::string& name, const ListSettings& settings,
                    const PlzTable& table, RowWriter* writer, Tally& tally) {
  TextListLookup lookup(settings, table, writer, tally);
  std::vector<char> block(kReadBlock);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ListFailed{"read error in " + name + " after record " +
                       std::to_string(lookup.recordsRead()) + ": " + std::strerror(errno)};
    }
    if (got == 0) break;
    lookup.feed(block.data(), static_cast<size_t>(got));
  }
  lookup.finish();
}

DbfList::DbfList(const std::string& path, std::string_view field) : path_(path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) throw ListFailed{"no such file: " + path};
  // The reader takes DOS names: this one stands for the very file, whatever its bytes.
  rememberHostPath(path, path);
  fileNo_ = freeDbfFileNumber();
  if (const int rc = OpenDBF(fileNo_, path, 3, 4); rc != 0)
    throw ListFailed{rc == kDbfNotDbase ? path +
                                              " is not a dBASE table, or its header does not fit "
                                              "the file"
                                        : "cannot open " + path};
  open_ = true;
  DbfStatus status;
  if (StatusDBF(fileNo_, status) != 0) throw ListFailed{"cannot read the header of " + path};
  std::vector<std::string> names;
  for (int i = 1; i <= status.fields; ++i) {
    std::string name;
    char type = 0;
    int length = 0, decimals = 0;
    if (FieldInfoDBF(fileNo_, i, name, type, length, decimals) != 0)
      throw ListFailed{"field " + std::to_string(i) + " of " + path + " has no length"};
    names.push_back(name);
  }
  const bool byNumber = !field.empty() && std::all_of(field.begin(), field.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  for (size_t i = 0; i < names.size(); ++i) {
    const bool chosen =
        byNumber ? field == std::to_string(i + 1) : sameIgnoringCase(names[i], field);
    if (!chosen) continue;
    fieldName_ = names[i];
    fieldNumber_ = i + 1;
    return;
  }
  throw ListFailed{path + " has no field " + std::string(field) + "; its fields are " +
                   dbfFieldList(names)};
}

DbfList::~DbfList() {
  if (open_) CloseDBF(fileNo_, 0);
}

void DbfList::lookUp(int roundSteps, const PlzTable& table, RowWriter* writer, Tally& tally) {
  std::string record, text;
  uint64_t n = 0;
  while (ReadRecordDBF(fileNo_, static_cast<double>(n + 1), record) == 0) {
    ++n;
    ++tally.records;
    if (FieldTextDBF(fileNo_, 0, fieldName_, record, text) != 0) text.clear();
    if (!lookUpField(table, roundSteps, n, fieldNumber_, text, writer, tally))
      recordWithoutCode(n, fieldNumber_, text, writer, tally);
  }
  open_ = false;
  if (CloseDBF(fileNo_, 0) != 0)
    throw ListFailed{"record " + std::to_string(n + 1) + " of " + path_ + " could not be read"};
}

}  // namespace vemo::plz
