// CSV tables for "DBF-Datei anzeigen" and vemo-plz: a header line of field names, then
// one record a line, read as spreadsheets and other programs write them (RFC 4180).
//
// Fields are cut at the delimiter the header line holds most of, outside quotes: ";"
// (spreadsheets set to German), Tab or ","; ";" when it holds none. A field in double
// quotes may hold delimiters, line ends and doubled quotes (""), which stand for one
// quote; text after the closing quote belongs to the field too ("Müller; Söhne" GmbH).
// CR LF, LF and CR end a record; empty lines are no record. A file that begins with the
// UTF-8 byte order mark, or whose bytes are all UTF-8, is read as UTF-8; any other as
// Windows-1252, the code page of CSV exports on German desktops. Cells are handed on as
// UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

// The cutting of CSV bytes into records, piece by piece as they are read.
class CsvCutter {
 public:
  explicit CsvCutter(char delimiter = ';') : delimiter_(delimiter) {}
  // Feeds the next bytes; each complete record is appended to `out`.
  void feed(std::string_view bytes, std::deque<std::vector<std::string>>& out);
  // The end of the text: a record not ended by a line end (also in an unclosed quote).
  void finish(std::deque<std::vector<std::string>>& out);

 private:
  enum class State : uint8_t { FieldStart, Unquoted, Quoted, QuoteInQuoted };
  void endField();
  void endRecord(std::deque<std::vector<std::string>>& out);

  char delimiter_;
  State state_ = State::FieldStart;
  bool afterCr_ = false;  // an LF right after a CR ends no second record
  std::string field_;
  std::vector<std::string> record_;
};

// The delimiter of a CSV table from its first line (the bytes up to its first line end
// outside quotes, or all of `head`).
char csvDelimiterOf(std::string_view head);

// True when every byte of the text is part of a well-formed UTF-8 sequence; fed piece by
// piece, as a sequence may be cut between two reads.
class Utf8Check {
 public:
  void feed(std::string_view bytes);
  bool valid() const { return valid_ && pending_ == 0; }

 private:
  bool valid_ = true;
  int pending_ = 0;           // continuation bytes still wanted
  unsigned char lowest_ = 0;  // the range of the next continuation byte (overlongs, surrogates)
  unsigned char highest_ = 0;
};

// Windows-1252 text as UTF-8 (the five codes the code page leaves free as U+FFFD).
std::string windows1252ToUtf8(std::string_view bytes);

// The field names of a table's header row as the field chooser lists them: an empty name
// or one that an earlier field has already (letter case aside) becomes "fieldN", N the
// field's number from 1.
std::vector<std::string> sheetFieldNames(const std::vector<std::string>& header);

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A CSV table read record by record from a stream it owns.
class CsvTable {
 public:
  // Reads the file once for its encoding, then its header row: false when it cannot be
  // read or holds no header row.
  bool open(std::FILE* file);
  const std::vector<std::string>& names() const { return names_; }
  // The cells of the next record, as many as it holds, as UTF-8; false at the end or
  // when a read fails (readFailed()).
  bool next(std::vector<std::string>& cells);
  // Back to the first record after the header.
  bool rewind();
  bool readFailed() const { return failed_; }

 private:
  bool readBlock();
  std::string_view readSome();  // the next bytes of the file; empty at its end

  std::unique_ptr<std::FILE, FileCloser> file_;
  bool utf8_ = true;
  char delimiter_ = ';';
  CsvCutter cutter_;
  std::deque<std::vector<std::string>> ready_;
  std::vector<std::string> names_;
  std::vector<char> block_;
  bool blockFilled_ = false;  // the last read filled the block: the next one may grow it
  bool atEnd_ = false, failed_ = false;
};

}  // namespace vemo
