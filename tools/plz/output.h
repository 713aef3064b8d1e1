// What vemo-plz writes: one row for each field of a list that was looked up and one for
// each record without a field of a code's length, or (records) one row a record with all
// its own fields and the outcome of its hit; as CSV (RFC 4180: a header row, CR LF line
// ends, fields quoted where they hold the separator or a quote), as TSV, as a GeoJSON
// FeatureCollection of the rows that found a place, or as an Excel workbook. All text is
// UTF-8. The CSV for spreadsheets set to German begins with the UTF-8 byte order mark and
// uses ";" between fields and the decimal comma, the way such a spreadsheet opens it.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lists/plzlookup.h"

namespace vemo::plz {

enum class Format { Csv, Tsv, GeoJson, Xlsx };

class Workbook;

// A write to the output that failed, with its errno (EPIPE: the reader has gone).
struct OutputFailed {
  int error;
};

// The output stream: bytes gathered in a large block and written to a file descriptor
// when it is full and at flush(). A failing write throws OutputFailed.
class Output {
 public:
  explicit Output(int fd) : fd_(fd), block_(kBlock) {}
  // Inline wherever they are used: a list of a million lines is millions of pieces, and a
  // call a piece was a tenth of the run.
  [[gnu::always_inline]] void put(std::string_view s) {
    if (s.size() > kBlock - used_) return putLong(s);
    copyBytes(block_.data() + used_, s.data(), s.size());
    used_ += s.size();
  }
  [[gnu::always_inline]] void put(char c) {
    if (used_ == kBlock) flush();
    block_[used_++] = c;
  }
  static constexpr size_t kDigits = 20;  // of the largest 64-bit number
  void putNumber(uint64_t n) {
    if (kBlock - used_ < kDigits) flush();
    used_ = static_cast<size_t>(
        std::to_chars(block_.data() + used_, block_.data() + used_ + kDigits, n).ptr -
        block_.data());
  }
  // A piece of at most `size` bytes written in place: room() makes room for it (flushing
  // the block when it has less) and gives where it starts, null when it is longer than
  // the block; took() ends it where the writer stopped. Between the two the writer keeps
  // its place in a local pointer, not in the block's count, so that writing a row of many
  // short pieces costs one check of the room.
  char* room(size_t size) {
    if (size > kBlock) return nullptr;
    if (size > kBlock - used_) flush();
    return block_.data() + used_;
  }
  void took(const char* end) { used_ = static_cast<size_t>(end - block_.data()); }
  // Copies `s` to `to` and gives the end of the copy.
  [[gnu::always_inline]] static char* copy(char* to, std::string_view s) {
    copyBytes(to, s.data(), s.size());
    return to + s.size();
  }
  void flush();

 private:
  static constexpr size_t kBlock = 1 << 20;
  // Most pieces of a row are a few bytes long: copied with two fixed-size moves that
  // overlap, not through a call of memcpy.
  static void copyBytes(char* to, const char* from, size_t n) {
    const auto twoMoves = [&](auto width) {
      std::memcpy(to, from, width);
      std::memcpy(to + n - width, from + n - width, width);
    };
    if (n > 64) {
      std::memcpy(to, from, n);
    } else if (n >= 32) {
      twoMoves(std::integral_constant<size_t, 32>{});
    } else if (n >= 16) {
      twoMoves(std::integral_constant<size_t, 16>{});
    } else if (n >= 8) {
      twoMoves(std::integral_constant<size_t, 8>{});
    } else if (n >= 4) {
      twoMoves(std::integral_constant<size_t, 4>{});
    } else if (n > 0) {
      to[0] = from[0], to[n / 2] = from[n / 2], to[n - 1] = from[n - 1];
    }
  }
  void putLong(std::string_view s);
  int fd_;
  std::vector<char> block_;
  size_t used_ = 0;
};

// The bytes of a list as UTF-8: UTF-8 sequences as they stand, every other byte (and
// every control byte) as the program shows it in code page 437, byte 0 as a blank; so
// the result holds no control character whatever the list held.
void appendListText(std::string& out, std::string_view bytes);

// A fixed-point coordinate (degrees x 10000) as a decimal with its four places.
std::string fixedDegrees(int64_t value);
void appendFixedDegrees(std::string& out, int64_t value);

// The outcome words of the rows.
inline constexpr std::string_view kExact = "exact", kRounded = "rounded",
                                  kNoPosition = "no position", kNotFound = "not found",
                                  kNotACode = "not a code", kNoCode = "no code";

// A field with a letter in it (an ASCII letter or any byte of a character beyond ASCII)
// besides a country's prefix is a word, not a postal code: a field looked up and not
// found is "not a code" then. (Only fields not found are asked, so the lookup's speed is
// not touched.)
inline bool hasLetter(std::string_view text) {
  const auto letter = [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || static_cast<unsigned char>((b | 0x20) - 'a') < 26;
  };
  if (std::none_of(text.begin(), text.end(), letter)) return false;  // most codes
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty() || text.front() != 'D') return true;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const std::string_view code = withoutCountryPrefix(text);
  return std::any_of(code.begin(), code.end(), letter);
}

// Writes the rows in one format. The columns of each place are made once, when the
// writer is made, so that a row costs its numbers, its text and one copy.
class RowWriter {
 public:
  // `forSpreadsheets` (CSV only): the byte order mark, ";" and the decimal comma.
  RowWriter(Output& out, Format format, const PlzTable& table, bool forSpreadsheets = false);
  ~RowWriter();
  void begin();  // the header row, or the start of the FeatureCollection
  // The same for rows of whole records, whose own fields have these names (in the
  // list's bytes).
  void beginRecords(const std::vector<std::string>& names);
  // The row of a record: its fields (in the list's bytes), then the outcome of its hit
  // (Skipped: "no code") and the place found.
  void record(uint64_t record, const std::vector<std::string>& fields, const PlzMatch& hit);
  // The row of a field looked up (`match` not Skipped): its record and field number and
  // its text as looked up (trimmed); `word`: a field not found that is not a code.
  void lookedUp(uint64_t record, uint64_t field, std::string_view text, const PlzMatch& match,
                bool word = false);
  // The row of a record without a field of a code's length; `field` 0 and `text` empty
  // when no one field was the code field.
  void noCode(uint64_t record, uint64_t field, std::string_view text);
  void end();  // the end of the FeatureCollection or the workbook; flushes the output

 private:
  void header(const std::vector<std::string>& names);
  void endRow();
  void workbookPlace(const PlzMatch& match);
  void workbookText(std::string_view bytes);
  void startRow(uint64_t record, uint64_t field, std::string_view text, std::string_view outcome);
  void putText(std::string_view bytes);
  bool standsAsItIs(std::string_view bytes) const;
  bool putWholeRow(uint64_t record, uint64_t field, std::string_view text, std::string_view outcome,
                   std::string_view columns);
  std::string_view locatedColumns(int row) const;
  std::string placeColumns(const PlaceRecord& row, bool located) const;
  void appendPlaceColumns(std::string& out, const PlaceRecord& row, bool located) const;
  std::string quoted(std::string_view utf8) const;
  void appendQuoted(std::string& out, std::string_view utf8) const;

  Output& out_;
  Format format_;
  const PlzTable& table_;
  char separator_;
  char special_[2];  // the bytes that make a CSV field quoted: the separator and '"'

  // The columns of each row of the table, located, one after another (for the cache's
  // sake): row i's from locatedStart_[i] to locatedStart_[i + 1].
  std::string located_;
  std::vector<uint32_t> locatedStart_;
  std::string noPlace_;  // the columns of a row that names no place
  std::string scratch_;
  std::vector<std::string> propertyNames_;
  std::unique_ptr<Workbook> workbook_;
  bool forSpreadsheets_ = false;
  bool firstFeature_ = true;
};

}  // namespace vemo::plz
