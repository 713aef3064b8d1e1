// vemo-plz on any text list: the rows come out the same whether the list is read at once
// or in two pieces; the output is UTF-8 without control characters but its separators;
// every CSV row has its eight fields (RFC 4180 quoting), the records run 1, 2, ... in
// file order and each has a row; the rows are as many as the outcomes counted, and the
// GeoJSON has one feature per located row.
//
// Input: a byte of settings (bits 0-1 "runden" steps, bits 2-3 the format, bits 4-6 the
// count of delimiters), the delimiters, then the text; the last byte also chooses where
// the text is split.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz_common.h"
#include "plz/addresslist.h"
#include "plz/output.h"

namespace {

using namespace vemo;
using namespace vemo::plz;

PlaceRecord row(const char* code, const char* name, int64_t lon, int64_t lat) {
  PlaceRecord r;
  setText(r.F1, code);
  setText(r.F2, name);
  r.F3 = lon, r.F4 = lat;
  return r;
}

const PlzTable& table() {
  static const PlzTable t = [] {
    PlzTable p;
    p.rows = {row("01067", "Dresden", 137383, 510509), row("1230", "Halle, \"Saale\"", 1, 2),
              row("01070", "Ohne Lage", 0, 0),         row("O-1234", "M\x81nchen", -5, 480000),
              row("5", "\x01\t\r\n", 10, 20),          row("99998", "Ort", 90000, 500000)};
    indexPlzTable(p);
    return p;
  }();
  return t;
}

struct Result {
  std::string bytes;
  Tally tally;
};

// The output goes to one file in memory for the whole process, through one output block:
// each lookup reads back what it wrote and empties the file again.
Result lookUp(const ListSettings& settings, Format format, std::string_view text, size_t split) {
  static const int fd = ::memfd_create("vemo-fuzz-plz", 0);
  static Output out(fd);
  Result result;
  {
    RowWriter writer(out, format, table());
    writer.begin();
    TextListLookup lookup(settings, table(), &writer, result.tally);
    lookup.feed(text.data(), split);
    lookup.feed(text.data() + split, text.size() - split);
    lookup.finish();
    writer.end();
  }
  result.bytes.resize(static_cast<size_t>(::lseek(fd, 0, SEEK_CUR)));
  fuzz::check(::pread(fd, result.bytes.data(), result.bytes.size(), 0) ==
                  static_cast<ssize_t>(result.bytes.size()),
              "the output reads back");
  fuzz::check(::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0, "the output empties");
  return result;
}

// Valid UTF-8 whose only control characters are the allowed separators.
bool cleanUtf8(std::string_view s, std::string_view allowed) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) {
      if (allowed.find(static_cast<char>(c)) == std::string_view::npos) return false;
      ++i;
      continue;
    }
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The rows of an RFC 4180 text; false when it is not one.
bool parseCsv(std::string_view s, std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> fields(1);
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '"' && fields.back().empty()) {
      for (++i;; ++i) {
        if (i >= s.size()) return false;
        if (s[i] != '"') {
          fields.back() += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == '"') {
          fields.back() += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      if (i < s.size() && s[i] != ',' && s[i] != '\r') return false;
      continue;
    }
    if (s[i] == ',') {
      fields.emplace_back();
    } else if (s[i] == '\r') {
      if (i + 1 >= s.size() || s[i + 1] != '\n') return false;
      rows.push_back(std::move(fields));
      fields.assign(1, "");
      ++i;
    } else if (s[i] == '"' || s[i] == '\n') {
      return false;
    } else {
      fields.back() += s[i];
    }
    ++i;
  }
  return fields.size() == 1 && fields[0].empty();
}

size_t countOf(std::string_view s, std::string_view what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t n = (data[0] >> 4) % 8;
  if (size < 1 + n) return 0;
  ListSettings settings{delimiterSetOf(std::string(reinterpret_cast<const char*>(data + 1), n)),
                        data[0] & 3};
  const auto format = static_cast<Format>((data[0] >> 2) % 3);
  std::string_view text(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);
  const size_t split = text.empty() ? 0 : data[size - 1] % (text.size() + 1);

  const Result whole = lookUp(settings, format, text, text.size());
  const Result pieces = lookUp(settings, format, text, split);
  fuzz::check(whole.bytes == pieces.bytes, "read in two pieces, the same rows");
  const Tally& t = whole.tally;
  const uint64_t rows = t.exact + t.rounded + t.noPosition + t.notFound + t.notACode + t.noCode;
  fuzz::check(t.noCode <= t.records && (t.records == 0) == (rows == 0), "a row for each record");

  if (format == Format::GeoJson) {
    fuzz::check(cleanUtf8(whole.bytes, "\n"), "GeoJSON: UTF-8 without control characters");
    fuzz::check(countOf(whole.bytes, "{\"type\":\"Feature\",") == t.exact + t.rounded,
                "one feature per located row");
    return 0;
  }
  fuzz::check(cleanUtf8(whole.bytes, format == Format::Csv ? "\r\n" : "\t\n"),
              "UTF-8 without control characters but the separators");
  std::vector<std::vector<std::string>> table;
  if (format == Format::Csv) {
    fuzz::check(parseCsv(whole.bytes, table), "RFC 4180");
  } else {
    std::string_view s = whole.bytes;
    for (size_t lf; (lf = s.find('\n')) != std::string_view::npos; s.remove_prefix(lf + 1)) {
      table.emplace_back(1);
      for (char c : s.substr(0, lf)) {
        if (c == '\t')
          table.back().emplace_back();
        else
          table.back().back().push_back(c);
      }
    }
    fuzz::check(s.empty(), "TSV rows end in LF");
  }
  fuzz::check(table.size() == rows + 1, "the header and a row for each outcome counted");
  uint64_t record = 0;
  for (size_t i = 1; i < table.size(); ++i) {
    fuzz::check(table[i].size() == 8, "eight fields a row");
    const uint64_t r = std::stoull(table[i][0]);
    fuzz::check(r == record || r == record + 1, "records in file order, none left out");
    record = r;
  }
  fuzz::check(record == t.records, "the last record has its row");
  return 0;
}
