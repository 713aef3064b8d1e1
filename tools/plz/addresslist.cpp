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
#include "platform/datafile.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vemo::plz {

namespace {

namespace fs = std::filesystem;

// The most a single read() asks for, 1 MiB. A read may return less, so a block can end in the
// middle of a line or field; the code that takes the blocks has to carry the rest over.
constexpr size_t kReadBlock = 1 << 20;
// The place table is opened and then loaded under this one handle, so both calls in loadPlaceTable
// must use the same value.
constexpr int kPlaceHandle = 1;
constexpr std::string_view kSettingsName = "C1.PDT";

// Strips blanks only; tabs and other white space stay. The result is a view into the caller's
// text, which must outlive it. With " 80331 " b is 1 and the last non-blank is at 5, so 5 bytes
// remain; a text of blanks alone gives an empty view.
std::string_view trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The sizes are compared first because std::equal gets no end for b and would otherwise run past a
// shorter one. The casts are needed because toupper is undefined for negative char values, such as
// bytes above 127 where char is signed.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The file descriptor closes when the reading ends, also on the error path.
struct FileDescriptor {
  // Negative means that there is nothing to close.
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Counts an outcome; true for a field not found that is a word, not a code. Inline: a
// list has millions of fields.
[[gnu::always_inline]] inline bool count(Tally& tally, PlzOutcome outcome, std::string_view text) {
  switch (outcome) {
    case PlzOutcome::Exact:
      ++tally.exact;
      return false;
    case PlzOutcome::Rounded:
      ++tally.rounded;
      return false;
    case PlzOutcome::NoPosition:
      ++tally.noPosition;
      return false;
    case PlzOutcome::NotFound: {
      const bool word = hasLetter(text);
      // The conditional picks the counter itself, not its value, so the increment lands in the
      // tally: "Berlin" not found raises notACode, "99999" not found raises notFound.
      ++(word ? tally.notACode : tally.notFound);
      return word;
    }
    // Raises no counter: whether the record lacks a code is known only after all its fields, so
    // the callers count noCode themselves, once a record.
    case PlzOutcome::Skipped:
      return false;
  }
  return false;
}

// Orders outcomes for keepBetterHit, higher being better. Rank 0 can't become a record's hit: that
// is a skipped field, or a word that was looked up and not found.
int rankOf(const PlzMatch& m, std::string_view text) {
  switch (m.outcome) {
    case PlzOutcome::Exact:
      return 4;
    case PlzOutcome::Rounded:
      return 3;
    case PlzOutcome::NoPosition:
      return 2;
    case PlzOutcome::NotFound:
      return hasLetter(text) ? 0 : 1;
    case PlzOutcome::Skipped:
      return 0;
  }
  return 0;
}

// One field of a record: looked up, counted and written; false when it is of no code's
// length.
bool lookUpField(const PlzTable& table, int roundSteps, uint64_t record, uint64_t field,
                 std::string_view text, RowWriter* writer, Tally& tally) {
  const PlzMatch m = lookUpPlz(table, text, roundSteps);
  // Returns before anything is counted or written, so that the caller can decide whether the whole
  // record is one without a code.
  if (m.outcome == PlzOutcome::Skipped) return false;
  const bool word = count(tally, m.outcome, text);
  if (writer) writer->lookedUp(record, field, trimmed(text), m, word);
  return true;
}

// A text list passes field 0 and no text, since the lack belongs to the whole line; a table passes
// its code field and what stands in it.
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

// A directory that cannot be opened sets ec and leaves the loop empty, so it gives the defaults,
// not an error. Should several spellings of the name exist, the first one the directory lists is
// taken.
ProgramSettings settingsIn(const std::string& directory) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(directory, ec)) {
    if (!sameIgnoringCase(e.path().filename().string(), kSettingsName)) continue;
    const std::string path = e.path().string();
    // Only a regular file, as the program reads it: a named pipe could keep the open
    // waiting for good, a device never end.
    DataFileDescriptor file;
    long long size = 0;
    if (const int error = openDataFile(path, file, size))
      throw ListFailed{"cannot read the settings file " + path + ": " +
                       (error == kErrNotRegularFile ? std::string("it is not a regular file")
                                                    : std::string(errorText(error)))};
    // Bytes beyond kSettingsLength are not read. A shorter file is passed to decodeSettings with
    // the length actually read, so the decoder must cope with less than a full block.
    char bytes[kSettingsLength];
    ssize_t got = ::read(file.fd, bytes, sizeof bytes);
    while (got < 0 && errno == EINTR) got = ::read(file.fd, bytes, sizeof bytes);
    if (got < 0)
      throw ListFailed{"cannot read the settings file " + path + ": " + std::strerror(errno)};
    return decodeSettings(std::string_view(bytes, static_cast<size_t>(got)));
  }
  return defaultSettings();
}

// Turns the store's exceptions into ListFailed, with a lock held by another program told apart
// from other errors. The busy question keeps its own state: at the first call exchange returns
// false and the answer is true, at the second it returns true and the answer is false, which ends
// the waiting.
void loadPlaceTable(const std::string& path, PlzTable& table) {
  try {
    TableStore store;
    openForReadingOnly(store);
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
      // Pads the label with blanks so that the count's text begins at column kCountColumn, counted
      // from 1. Without an exact or rounded hit both lines consist of the label alone.
      line.resize(static_cast<size_t>(kCountColumn - 1), ' ');
      line += resultCount(n);
    }
    return line + "\n";
  };
  return windowLine(kExactLabel, t.exact) + windowLine(kRoundedLabel, t.rounded) +
         std::string(kNoPosition) + ": " + std::to_string(t.noPosition) + "\n" +
         std::string(kNotFound) + ": " + std::to_string(t.notFound) + "\n" +
         std::string(kNotACode) + ": " + std::to_string(t.notACode) + "\n" + std::string(kNoCode) +
         ": " + std::to_string(t.noCode) + "\n" + "records: " + std::to_string(t.records) + "\n";
}

// Keeps references to the table and the tally and the bare writer pointer, so all three must
// outlive this object. The writer may be null, in which case the fields are only counted.
TextListLookup::TextListLookup(const ListSettings& settings, const PlzTable& table,
                               RowWriter* writer, Tally& tally)
    : cutter_(settings.delimiterSet),
      roundSteps_(settings.roundSteps),
      table_(table),
      writer_(writer),
      tally_(tally) {}

// The |= always evaluates the call, so later fields are still looked up once the line has a code;
// a short-circuiting || would skip them. The line and field numbers are asked of the cutter while
// it is delivering this very field.
void TextListLookup::field(std::string_view text) {
  lineHasCode_ |=
      lookUpField(table_, roundSteps_, cutter_.line(), cutter_.field(), text, writer_, tally_);
}

void TextListLookup::lineEnd() {
  ++tally_.records;
  if (!lineHasCode_) recordWithoutCode(cutter_.line(), 0, {}, writer_, tally_);
  // Cleared only after the test above, so that the next line starts without a code.
  lineHasCode_ = false;
}

void TextListLookup::feed(const char* data, size_t size) {
  cutter_.feed(
      data, size, [this](std::string_view text) { field(text); }, [this] { lineEnd(); });
}

// Passes the same two callbacks as feed, because a last field and line without a line end can be
// delivered only once the text is known to be over. Call it after the last feed.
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
      // A signal interrupted the read before any data came; nothing is lost by trying again.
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
  std::vector<std::string>& names = names_;
  // Fields are numbered from 1 here, while names_ counts from 0; hence the + 1 when the chosen
  // field is stored.
  for (int i = 1; i <= status.fields; ++i) {
    std::string name;
    char type = 0;
    int length = 0, decimals = 0;
    if (FieldInfoDBF(fileNo_, i, name, type, length, decimals) != 0)
      throw ListFailed{"field " + std::to_string(i) + " of " + path + " has no length"};
    names.push_back(name);
  }
  // A text of digits alone is taken as a number, so a field whose name is all digits cannot be
  // chosen by that name. The number is compared as text: "3" picks the third field, but "03"
  // matches none.
  const bool byNumber = !field.empty() && std::all_of(field.begin(), field.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  for (size_t i = 0; i < names.size(); ++i) {
    const bool chosen =
        byNumber ? field == std::to_string(i + 1) : sameIgnoringCase(names[i], field);
    if (!chosen) continue;
    // Keeps the table's own spelling, since the records are later read by field name; the number
    // goes to the rows written. The first matching name wins.
    fieldName_ = names[i];
    fieldNumber_ = i + 1;
    return;
  }
  throw ListFailed{path + " has no field " + std::string(field) + "; its fields are " +
                   dbfFieldList(names)};
}

DbfList::~DbfList() {
  // lookUp clears open_ before it closes the table, so the table is not closed a second time here.
  if (open_) CloseDBF(fileNo_, 0);
}

// Reads to the end and closes the table, so it can run once for each DbfList. Without `records`
// the code field alone yields a row; with it every record yields one row with all its fields and
// its hit.
void DbfList::lookUp(int roundSteps, const PlzTable& table, RowWriter* writer, Tally& tally,
                     bool records) {
  std::string record, text;
  std::vector<std::string> fields;
  uint64_t n = 0;
  // A nonzero result ends the loop both at the end of the table and at a record that fails; the
  // result of CloseDBF below tells the two apart.
  while (ReadRecordDBF(fileNo_, static_cast<double>(n + 1), record) == 0) {
    ++n;
    ++tally.records;
    // A field that cannot be read counts as empty, so that no text from the record before is
    // looked up in its place.
    if (FieldTextDBF(fileNo_, 0, fieldName_, record, text) != 0) text.clear();
    if (!records) {
      if (!lookUpField(table, roundSteps, n, fieldNumber_, text, writer, tally))
        recordWithoutCode(n, fieldNumber_, text, writer, tally);
      continue;
    }
    const PlzMatch m = lookUpPlz(table, text, roundSteps);
    if (m.outcome == PlzOutcome::Skipped)
      ++tally.noCode;
    else
      count(tally, m.outcome, text);
    if (!writer) continue;
    if (RecordFieldsDBF(fileNo_, record, fields) != 0) fields.clear();
    // Gives each row as many fields as the names announced to the writer, also when the record
    // could not be cut and fields is empty.
    fields.resize(names_.size());
    for (std::string& f : fields) f = std::string(trimmed(f));
    PlzMatch hit;
    // Starting from an empty hit, this drops a word that was not found: the tally counts it under
    // notACode, but the row shows no hit for it.
    keepBetterHit(hit, m, text);
    writer->record(n, fields, hit);
  }
  // Cleared before closing, so that the destructor does not close again when the throw below
  // leaves this method.
  open_ = false;
  if (CloseDBF(fileNo_, 0) != 0)
    throw ListFailed{"record " + std::to_string(n + 1) + " of " + path_ + " could not be read"};
}

void keepBetterHit(PlzMatch& best, const PlzMatch& m, std::string_view text) {
  const int rank = rankOf(m, text);
  // The strict comparison keeps the first of equal outcomes: rounded, exact, exact ends with the
  // second field. An empty text will do for ranking best, because a word not found has rank 0 and
  // is never stored; a stored NotFound thus ranks 1 either way.
  if (rank > 0 && rank > rankOf(best, {})) best = m;
}

namespace {

// Whole lines of a text list, piece by piece as it is read: CR, LF and CR LF end a line,
// a UTF-8 byte order mark at the very start is no part of it.
class LineReader {
 public:
  // Holds back up to three bytes until it is clear whether they are the mark, even if they arrive
  // in separate blocks. With "80331" head_ becomes "803", which is no mark, so endStart feeds it
  // as text and "31" follows. The view given to onLine is valid only during the call.
  template <typename F>
  void feed(std::string_view bytes, F&& onLine) {
    if (atStart_) {
      const size_t take = std::min(bytes.size(), kBom.size() - head_.size());
      head_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (head_.size() < kBom.size() && kBom.starts_with(head_)) return;  // still a mark
      endStart(onLine);
    }
    feedLines(bytes, onLine);
  }
  // A text shorter than the mark is still waiting in head_ and must be fed first: "80" becomes a
  // line only here. A text that closed with a line end leaves open_ false, so no extra empty line
  // follows.
  template <typename F>
  void finish(F&& onLine) {
    if (atStart_) endStart(onLine);
    if (open_) onLine(std::string_view(line_));
    line_.clear();
    open_ = false;
  }

 private:
  // CR ends the line at once and a directly following LF is dropped. afterCr_ is a member, so this
  // also works when the two fall into different blocks. "a\r\n\nb" gives "a", then an empty line,
  // and leaves "b" open.
  template <typename F>
  void feedLines(std::string_view bytes, F& onLine) {
    for (const char c : bytes) {
      if (c == '\n' && afterCr_) {
        afterCr_ = false;
        continue;
      }
      afterCr_ = c == '\r';
      if (c == '\n' || c == '\r') {
        onLine(std::string_view(line_));
        line_.clear();
        open_ = false;
      } else {
        line_ += c;
        open_ = true;
      }
    }
  }
  template <typename F>
  void endStart(F& onLine) {
    atStart_ = false;
    // Only the complete mark is dropped; anything else collected, even a part of the mark, is text
    // of the first line.
    if (head_ != kBom) feedLines(head_, onLine);
  }
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::string head_, line_;  // the first bytes, while they may be the mark
  bool atStart_ = true, afterCr_ = false, open_ = false;
};

// Reads `fd` to its end through `reader`; a read error throws ListFailed.
template <typename F>
void readLines(int fd, const std::string& name, F&& onLine, int copyTo = -1) {
  // Made anew for each reading, so a second pass skips the mark and cuts the lines just as the
  // first did.
  LineReader lines;
  std::vector<char> block(kReadBlock);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ListFailed{"read error in " + name + ": " + std::strerror(errno)};
    }
    if (got == 0) break;
    const std::string_view bytes(block.data(), static_cast<size_t>(got));
    // Copies the raw bytes, mark and line ends included, so that the second reading sees the same
    // text. A short write counts as a failure, since the copy would have gaps.
    if (copyTo >= 0 && ::write(copyTo, bytes.data(), bytes.size()) != got)
      throw ListFailed{"cannot keep " + name + " in a temporary file: " + std::strerror(errno)};
    lines.feed(bytes, onLine);
  }
  lines.finish(onLine);
}

}  // namespace

void lookUpTextRecords(int fd, const std::string& name, const ListSettings& settings,
                       const PlzTable& table, RowWriter& writer, Tally& tally) {
  // A lookup by byte value; the casts to unsigned char keep bytes above 127 from becoming negative
  // indexes.
  bool delimiter[256] = {};
  for (const char c : settings.delimiterSet) delimiter[static_cast<unsigned char>(c)] = true;
  const auto fieldsOf = [&](std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    size_t start = 0;
    // Runs one step past the last byte, so that the end of the line closes the last field. With
    // ";" as a delimiter "a;;b" gives "a", "" and "b"; an empty line gives one empty field.
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i < line.size() && !delimiter[static_cast<unsigned char>(line[i])]) continue;
      fields.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  };
  // The first reading: how many fields the longest line has. Standard input and other
  // streams that cannot be read again are kept in a temporary file meanwhile.
  FileDescriptor copy{-1};
  // Rewinds a regular file as well as testing it; a pipe cannot seek and takes the branch.
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    char path[] = "/tmp/vemo-plz-list.XXXXXX";
    // The name is removed right after opening, so the file lives only as long as the descriptor,
    // which `copy` closes on every way out.
    copy.fd = ::mkstemp(path);
    if (copy.fd < 0)
      throw ListFailed{"cannot make a temporary file: " + std::string(std::strerror(errno))};
    ::unlink(path);
  }
  size_t columns = 1;
  std::vector<std::string> fields;
  readLines(
      fd, name,
      [&](std::string_view line) {
        // Must count as fieldsOf cuts, one field more than delimiters: "a;;b" has two and gives 3.
        // A smaller count here would make the resize below cut off fields.
        size_t n = 1;
        for (const char c : line) n += delimiter[static_cast<unsigned char>(c)];
        columns = std::max(columns, n);
      },
      copy.fd);
  const int again = copy.fd >= 0 ? copy.fd : fd;
  if (::lseek(again, 0, SEEK_SET) != 0)
    throw ListFailed{"cannot read " + name + " again: " + std::strerror(errno)};
  // The writer needs all column names before the first row, which is why the longest line had to
  // be found beforehand.
  std::vector<std::string> names;
  for (size_t i = 1; i <= columns; ++i) names.push_back("field" + std::to_string(i));
  writer.beginRecords(names);
  readLines(again, name, [&](std::string_view line) {
    ++tally.records;
    fieldsOf(line, fields);
    PlzMatch hit;
    bool looked = false;
    // Every field is counted, so a line with two exact codes adds 2 to exact but 1 to records;
    // only the best hit reaches the row.
    for (const std::string& f : fields) {
      const PlzMatch m = lookUpPlz(table, f, settings.roundSteps);
      if (m.outcome == PlzOutcome::Skipped) continue;
      looked = true;
      count(tally, m.outcome, f);
      keepBetterHit(hit, m, f);
    }
    if (!looked) ++tally.noCode;
    // Pads shorter lines with empty fields, so that the outcome stands in the same columns in
    // every row.
    fields.resize(columns);
    writer.record(tally.records, fields, hit);
  });
}

}  // namespace vemo::plz
