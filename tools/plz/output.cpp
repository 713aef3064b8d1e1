// The output block, the text of a list as UTF-8, and the rows in CSV, TSV and GeoJSON.
#include "plz/output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/cp437.h"
#include "plz/workbook.h"

namespace vemo::plz {

namespace {

// The length of the UTF-8 sequence of a character of two bytes or more at `s`, or 0 when
// none starts there (overlong forms, surrogates and code points past U+10FFFF are none).
size_t utf8SequenceAt(std::string_view s) {
  // Bytes are compared as unsigned, since a plain char may be negative from 0x80 up. `s` must not
  // be empty: b(0) is read without a check.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  // The bound is tested before the byte, so a sequence cut off by the end of the text counts as
  // none.
  const auto tail = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char lead = b(0);
  // 0xC0 and 0xC1 could only start overlong forms, so leads begin at 0xC2. "ß" as C3 9F gives 2;
  // C3 before a plain letter gives 0.
  if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!tail(1) || !tail(2)) return 0;
    if (lead == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!tail(1) || !tail(2) || !tail(3)) return 0;
    if (lead == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

// A field of a row without the blanks that pad it, where it stands.
template <size_t N>
std::string_view trimmedField(const FixedText<N>& field) {
  // The view points into the record and holds only as long as that does. A field of nothing but
  // blanks gives an empty view.
  std::string_view text(field.data(), N);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

constexpr std::string_view kCsvHeader = "record,field,text,outcome,plz,name,longitude,latitude\r\n";
constexpr std::string_view kTsvHeader =
    "record\tfield\ttext\toutcome\tplz\tname\tlongitude\tlatitude\n";
constexpr std::string_view kFeaturesStart = "{\"type\":\"FeatureCollection\",\"features\":[";
// Begins with a line end because a feature puts its line break before itself, not after. With no
// feature at all the array is just empty, which is still valid JSON.
constexpr std::string_view kFeaturesEnd = "\n]}\n";

}  // namespace

// Reached from put() when a piece doesn't fit in what is left of the block. The flush empties the
// block and the loop leaves at most kBlock bytes, so the puts here always fit and never come back
// to this method.
void Output::putLong(std::string_view s) {
  flush();
  while (s.size() > kBlock) {
    put(s.substr(0, kBlock));
    flush();
    s.remove_prefix(kBlock);
  }
  put(s);
}

void Output::flush() {
  size_t done = 0;
  while (done < used_) {
    // write() may take fewer bytes than offered, so the loop goes on from `done`. A call
    // interrupted by a signal before it wrote anything is simply repeated.
    const ssize_t n = ::write(fd_, block_.data() + done, used_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OutputFailed{errno};
    }
    done += static_cast<size_t>(n);
  }
  used_ = 0;
}

void appendListText(std::string& out, std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // UTF-8 is tried first, code page 437 is the fallback: C3 9F is copied as "ß", while a lone E1
    // starts no sequence and is converted, also to "ß". Control bytes and 0x7F get n = 0 and take
    // the fallback too. Each turn consumes at least one byte.
    if (const size_t n = c >= 0x80 ? utf8SequenceAt(bytes.substr(i)) : 0) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    appendUtf8(out, cp437ToUnicode(c));
    ++i;
  }
}

void appendFixedDegrees(std::string& out, int64_t value) {
  // Negated as unsigned, because the negation of the smallest int64_t would overflow as a signed
  // number.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char text[Output::kDigits + 6];  // the sign, the digits, the point and the places
  char* p = text;
  // The sign comes from the value, not from the quotient: -5000 has the whole part 0 and must
  // still give "-0.5000".
  if (value < 0) *p++ = '-';
  p = std::to_chars(p, p + Output::kDigits, magnitude / 10000).ptr;
  *p++ = '.';
  // Taken digit by digit so that leading zeros stay: 130050 gives 13 and the places 50, written as
  // "0050", so "13.0050".
  const uint64_t places = magnitude % 10000;
  for (uint64_t unit = 1000; unit > 0; unit /= 10)
    *p++ = static_cast<char>('0' + places / unit % 10);
  out.append(text, p);
}

std::string fixedDegrees(int64_t value) {
  std::string text;
  appendFixedDegrees(text, value);
  return text;
}

// `out` and `table` are kept by reference and must outlive the writer. special_ is built from
// separator_, so separator_ has to stay declared before it in the class.
RowWriter::RowWriter(Output& out, Format format, const PlzTable& table, bool forSpreadsheets)
    : out_(out),
      format_(format),
      table_(table),
      separator_(format == Format::Tsv ? '\t'
                 : forSpreadsheets     ? ';'
                                       : ','),
      special_{separator_, '"'},
      forSpreadsheets_(forSpreadsheets && format == Format::Csv) {
  // A workbook takes its cells straight from the table, so the prepared columns stay empty and
  // locatedColumns() must not be called for this format.
  if (format_ == Format::Xlsx) {
    workbook_ = std::make_unique<Workbook>();
    return;
  }
  // One entry more than there are rows, so that the last row has an end too: columns of 40 and 38
  // bytes give the starts 0, 40 and 78. Offsets are 32 bits wide, which bounds the length of all
  // columns together.
  locatedStart_.reserve(table.rows.size() + 1);
  for (const PlaceRecord& row : table.rows) {
    locatedStart_.push_back(static_cast<uint32_t>(located_.size()));
    // Made as located for every row, so that the index matches the table's. For a place without
    // position this entry goes unread: its rows are made by placeColumns() with `located` false.
    appendPlaceColumns(located_, row, true);
  }
  locatedStart_.push_back(static_cast<uint32_t>(located_.size()));
  // The first separator ends the outcome, the other three stand between the four empty columns, so
  // the row keeps its full number of columns.
  const std::string s(1, separator_);
  noPlace_ = s + s + s + s + (format == Format::Csv ? "\r\n" : "\n");
}

// Defined here, where Workbook is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
RowWriter::~RowWriter() = default;

std::string RowWriter::quoted(std::string_view utf8) const {
  std::string out;
  appendQuoted(out, utf8);
  return out;
}

// Appends a text (UTF-8) as a field of the format: quoted where it must be.
void RowWriter::appendQuoted(std::string& out, std::string_view utf8) const {
  switch (format_) {
    case Format::Csv:
      // Line ends need no test, because the texts passed in have been through appendListText,
      // which leaves no control character.
      if (std::none_of(utf8.begin(), utf8.end(),
                       [&](char c) { return c == special_[0] || c == special_[1]; })) {
        out += utf8;
        return;
      }
      out += '"';
      for (char c : utf8) {
        if (c == '"') out += '"';  // a quote inside is doubled
        out += c;
      }
      out += '"';
      return;
    case Format::Tsv:  // the text holds no tab nor line end
    case Format::Xlsx:
      out += utf8;
      return;
    // Escaping the quote and the backslash is enough for JSON, since the text holds no control
    // characters. A name such as a"b becomes "a\"b".
    case Format::GeoJson:
      out += '"';
      for (char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      out += '"';
      return;
  }
  std::abort();
}

std::string RowWriter::placeColumns(const PlaceRecord& row, bool located) const {
  std::string columns;
  appendPlaceColumns(columns, row, located);
  return columns;
}

// Appends the columns after the outcome: code, name, longitude, latitude (the last two
// empty for a place without position), and the row's end.
void RowWriter::appendPlaceColumns(std::string& out, const PlaceRecord& row, bool located) const {
  std::string text;
  const auto field = [&](std::string_view bytes) {
    text.clear();
    appendListText(text, bytes);
    appendQuoted(out, text);
  };
  const auto degrees = [&](int64_t value) {
    // Appends nothing, while the caller still writes the separators, so the two columns are there
    // but empty.
    if (!located) return;
    text.clear();
    appendFixedDegrees(text, value);
    if (!forSpreadsheets_) {
      out += text;
      return;
    }
    // Comes before appendQuoted, which looks for the separator; that is ";" here, so "13,4050"
    // stays unquoted.
    std::replace(text.begin(), text.end(), '.', ',');  // the decimal comma
    appendQuoted(out, text);
  };
  // Continues the "properties" object that startRow() or record() left open: the first "}" closes
  // it, the last one closes the feature. GeoJSON wants the longitude before the latitude.
  if (format_ == Format::GeoJson) {
    out += ",\"plz\":";
    field(trimmedField(row.F1));
    out += ",\"name\":";
    field(trimmedField(row.F2));
    out += "},\"geometry\":{\"type\":\"Point\",\"coordinates\":[";
    degrees(row.F3);
    out += ',';
    degrees(row.F4);
    out += "]}}";
    return;
  }
  out += separator_;
  field(trimmedField(row.F1));
  out += separator_;
  field(trimmedField(row.F2));
  out += separator_;
  degrees(row.F3);
  out += separator_;
  degrees(row.F4);
  // The row's end belongs to these columns, so a caller that has put them must not call endRow()
  // as well.
  out += format_ == Format::Csv ? "\r\n" : "\n";
}

void RowWriter::header(const std::vector<std::string>& names) {
  if (format_ == Format::GeoJson) {
    out_.put(kFeaturesStart);
    return;
  }
  // The mark counts only as the very first bytes of the output, so nothing may be put before the
  // header.
  if (forSpreadsheets_) out_.put("\xEF\xBB\xBF");
  for (size_t i = 0; i < names.size(); ++i) {
    if (workbook_) {
      workbookText(names[i]);
      continue;
    }
    if (i > 0) out_.put(separator_);
    putText(names[i]);
  }
  endRow();
}

void RowWriter::endRow() {
  if (workbook_)
    workbook_->endRow();
  else
    out_.put(format_ == Format::Csv ? "\r\n" : "\n");
}

void RowWriter::begin() {
  // The ready-made header has commas, so the CSV for spreadsheets goes through header(), which
  // adds the byte order mark and uses ";".
  if (format_ == Format::Csv && !forSpreadsheets_) return out_.put(kCsvHeader);
  if (format_ == Format::Tsv) return out_.put(kTsvHeader);
  header({"record", "field", "text", "outcome", "plz", "name", "longitude", "latitude"});
}

void RowWriter::beginRecords(const std::vector<std::string>& names) {
  std::vector<std::string> all = names;
  for (const char* n : {"outcome", "plz", "name", "longitude", "latitude"}) all.emplace_back(n);
  propertyNames_.clear();
  // Only the GeoJSON rows of record() read these names, by the index of the field. Each is stored
  // ready to put, `Ort` as `"Ort":`.
  for (const std::string& n : names) {
    scratch_.clear();
    appendListText(scratch_, n);
    propertyNames_.push_back(quoted(scratch_) + ":");
  }
  header(all);
}

void RowWriter::end() {
  if (format_ == Format::GeoJson) out_.put(kFeaturesEnd);
  // The workbook has to be written to the output before the flush. Output doesn't flush when
  // destroyed, so without end() the rows still in its block would be lost.
  if (workbook_) workbook_->finish(out_);
  out_.flush();
}

// Whether a text stands in a CSV or TSV row as it is: printable ASCII and whole UTF-8
// sequences (which appendListText leaves as they are), in a CSV row without the separator
// and the quote (which would make it quoted). Most texts of a list are: a code, or a word
// such as "Weiß".
[[gnu::always_inline]] inline bool RowWriter::standsAsItIs(std::string_view bytes) const {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x80) {
      const size_t n = utf8SequenceAt(bytes.substr(i));
      if (n == 0) return false;
      i += n;
      continue;
    }
    // In a TSV row this also turns away the tab, so the separator needs a test of its own only for
    // CSV.
    if (b < 0x20 || b == 0x7F) return false;
    if (format_ == Format::Csv && (bytes[i] == separator_ || bytes[i] == '"')) return false;
    ++i;
  }
  return true;
}

[[gnu::always_inline]] inline void RowWriter::putText(std::string_view bytes) {
  if ((format_ == Format::Tsv || format_ == Format::Csv) && standsAsItIs(bytes))
    return out_.put(bytes);
  scratch_.clear();
  appendListText(scratch_, bytes);
  // The length is given because special_ has no terminating null. A text that only needed
  // converting goes out unquoted; GeoJSON always takes the quoted way, even for an empty text.
  if (format_ == Format::Tsv || (format_ == Format::Csv && scratch_.find_first_of(std::string_view(
                                                               special_, 2)) == std::string::npos))
    out_.put(scratch_);
  else
    out_.put(quoted(scratch_));
}

void RowWriter::workbookText(std::string_view bytes) {
  scratch_.clear();
  appendListText(scratch_, bytes);
  workbook_->text(scratch_);
}

// A workbook row's columns after the outcome, and its end.
void RowWriter::workbookPlace(const PlzMatch& match) {
  // The row is tested before it is used as an index. Four empty cells keep the columns of the
  // other rows in line.
  const bool named = match.row != kNoRow && match.outcome != PlzOutcome::NotFound;
  if (!named) {
    for (int i = 0; i < 4; ++i) workbook_->empty();
    return workbook_->endRow();
  }
  const PlaceRecord& row = table_.rows[static_cast<size_t>(match.row)];
  workbookText(trimmedText(row.F1));
  workbookText(trimmedText(row.F2));
  if (match.outcome == PlzOutcome::NoPosition) {
    workbook_->empty(), workbook_->empty();
  } else {
    workbook_->number(static_cast<double>(row.F3) / 10000.0);
    workbook_->number(static_cast<double>(row.F4) / 10000.0);
  }
  workbook_->endRow();
}

// Inline in the row writers below, as is putText: a list of a million lines is millions
// of rows.
[[gnu::always_inline]] inline void RowWriter::startRow(uint64_t record, uint64_t field,
                                                       std::string_view text,
                                                       std::string_view outcome) {
  // Writes a row up to its outcome and leaves it open: the caller must follow with the place's
  // columns, which end it.
  if (workbook_) {
    workbook_->number(static_cast<double>(record));
    if (field != 0)
      workbook_->number(static_cast<double>(field));
    else
      workbook_->empty();
    workbookText(text);
    workbook_->text(outcome);
    return;
  }
  if (format_ == Format::GeoJson) {
    // The comma goes before each feature but the first, since JSON allows none after the last and
    // the writer can't know which one that is.
    out_.put(firstFeature_ ? "\n" : ",\n");
    firstFeature_ = false;
    out_.put("{\"type\":\"Feature\",\"properties\":{\"record\":");
    out_.putNumber(record);
    out_.put(",\"field\":");
    out_.putNumber(field);
    out_.put(",\"text\":");
    putText(text);
    out_.put(",\"outcome\":\"");
    out_.put(outcome);
    out_.put('"');
    return;
  }
  out_.putNumber(record);
  out_.put(separator_);
  // Field 0 stands for no field; the column stays empty but keeps its separator.
  if (field != 0) out_.putNumber(field);
  out_.put(separator_);
  putText(text);
  out_.put(separator_);
  out_.put(outcome);
}

namespace {

std::string_view outcomeWord(PlzOutcome outcome) {
  switch (outcome) {
    case PlzOutcome::Exact:
      return kExact;
    case PlzOutcome::Rounded:
      return kRounded;
    case PlzOutcome::NoPosition:
      return kNoPosition;
    case PlzOutcome::NotFound:
      return kNotFound;
    case PlzOutcome::Skipped:
      return kNoCode;
  }
  std::abort();
}

}  // namespace

// The columns of a located row of the table, as the writer made them.
std::string_view RowWriter::locatedColumns(int row) const {
  // The view stays valid as long as the writer, because located_ isn't changed after the
  // constructor.
  const auto i = static_cast<size_t>(row);
  return std::string_view(located_).substr(locatedStart_[i],
                                           locatedStart_[i + 1] - locatedStart_[i]);
}

// A CSV or TSV row (record, field, text, outcome, then the place's columns and the row's
// end) whose text stands as it is, written in one piece; false, with nothing written,
// for any other.
[[gnu::always_inline]] inline bool RowWriter::putWholeRow(uint64_t record, uint64_t field,
                                                          std::string_view text,
                                                          std::string_view outcome,
                                                          std::string_view columns) {
  if ((format_ != Format::Csv && format_ != Format::Tsv) || !standsAsItIs(text)) return false;
  constexpr size_t kDigits = Output::kDigits;
  // Room for two numbers of full length, three separators and the texts; the columns bring their
  // own separators and line end. With a text and outcome of 5 bytes each and columns of 40 that is
  // 93. A flush here writes earlier rows only.
  char* p = out_.room(2 * kDigits + 3 + text.size() + outcome.size() + columns.size());
  // A row longer than the block is left to startRow(), whose puts can split it.
  if (!p) return false;
  p = std::to_chars(p, p + kDigits, record).ptr;
  *p++ = separator_;
  if (field != 0) p = std::to_chars(p, p + kDigits, field).ptr;
  *p++ = separator_;
  p = Output::copy(p, text);
  *p++ = separator_;
  p = Output::copy(p, outcome);
  // Only now does the row count as written. Until this call nothing else may be put, or it would
  // land on the same bytes.
  out_.took(Output::copy(p, columns));
  return true;
}

void RowWriter::lookedUp(uint64_t record, uint64_t field, std::string_view text,
                         const PlzMatch& match, bool word) {
  // Must come before the columns are looked up, as a workbook has none prepared. Here `word`
  // overrides the match's outcome, so it may be set only for a field not found.
  if (workbook_) {
    startRow(record, field, text, word ? kNotACode : outcomeWord(match.outcome));
    return workbookPlace(match);
  }
  const bool geoJson = format_ == Format::GeoJson;  // a feature has a position
  // These starting values are those of a row without a place; the cases below replace them where
  // one was found.
  std::string_view outcome = word ? kNotACode : kNotFound, columns = noPlace_;
  // Declared outside the switch because `columns` points into it until the row is written.
  std::string unlocated;
  switch (match.outcome) {
    case PlzOutcome::Exact:
    case PlzOutcome::Rounded:
      outcome = match.outcome == PlzOutcome::Exact ? kExact : kRounded;
      columns = locatedColumns(match.row);
      break;
    case PlzOutcome::NoPosition:
      if (geoJson) return;
      outcome = kNoPosition;
      unlocated = placeColumns(table_.rows[static_cast<size_t>(match.row)], false);
      columns = unlocated;
      break;
    case PlzOutcome::NotFound:
    case PlzOutcome::Skipped:
      if (geoJson) return;
      break;
  }
  if (putWholeRow(record, field, text, outcome, columns)) return;
  startRow(record, field, text, outcome);
  out_.put(columns);
}

void RowWriter::noCode(uint64_t record, uint64_t field, std::string_view text) {
  if (format_ == Format::GeoJson) return;
  // Also false for a workbook, which then goes on through startRow() and workbookPlace().
  if (putWholeRow(record, field, text, kNoCode, noPlace_)) return;
  startRow(record, field, text, kNoCode);
  if (workbook_) return workbookPlace({});
  out_.put(noPlace_);
}

void RowWriter::record(uint64_t /*record*/, const std::vector<std::string>& fields,
                       const PlzMatch& hit) {
  const bool located = hit.outcome == PlzOutcome::Exact || hit.outcome == PlzOutcome::Rounded;
  const std::string_view outcome = outcomeWord(hit.outcome);
  if (workbook_) {
    for (const std::string& f : fields) workbookText(f);
    workbook_->text(outcome);
    return workbookPlace(hit);
  }
  if (format_ == Format::GeoJson) {
    if (!located) return;  // a feature has a position
    out_.put(firstFeature_ ? "\n" : ",\n");
    firstFeature_ = false;
    out_.put("{\"type\":\"Feature\",\"properties\":{");
    // Stops at the shorter of the two lists, so a field without a name is left out and a missing
    // one gives no property.
    for (size_t i = 0; i < fields.size() && i < propertyNames_.size(); ++i) {
      out_.put(propertyNames_[i]);
      putText(fields[i]);
      // Always right after a field, because "outcome" follows even the last one.
      out_.put(',');
    }
    out_.put("\"outcome\":\"");
    out_.put(outcome);
    out_.put('"');
  } else {
    for (const std::string& f : fields) {
      putText(f);
      out_.put(separator_);
    }
    // No separator follows, since the place's columns begin with one.
    out_.put(outcome);
  }
  switch (hit.outcome) {
    case PlzOutcome::Exact:
    case PlzOutcome::Rounded:
      out_.put(locatedColumns(hit.row));
      return;
    case PlzOutcome::NoPosition:
      // The temporary string lives until put() has copied it into the block or written it out.
      out_.put(placeColumns(table_.rows[static_cast<size_t>(hit.row)], false));
      return;
    case PlzOutcome::NotFound:
    case PlzOutcome::Skipped:
      out_.put(noPlace_);
      return;
  }
}

}  // namespace vemo::plz
