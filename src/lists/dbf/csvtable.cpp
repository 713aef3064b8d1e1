// The CSV cutter, the encoding and delimiter of a CSV table, and its reading.
#include "lists/dbf/csvtable.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/cp437.h"

namespace vemo {

namespace {

// Blocks read at a time: from 4 KiB, doubled after each full one up to 1 MiB, so that a
// small table costs little and a large one few reads.
constexpr size_t kFirstBlock = 4096, kBlock = 1 << 20;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The characters of Windows-1252's codes 0x80-0x9F (0xFFFD where it has none); from 0xA0
// on the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

void CsvCutter::endField() {
  record_.push_back(std::move(field_));
  field_.clear();
  state_ = State::FieldStart;
}

void CsvCutter::endRecord(std::deque<std::vector<std::string>>& out) {
  // A line with nothing on it is no record.
  const bool empty = record_.empty() && field_.empty() && state_ == State::FieldStart;
  if (!empty) {
    endField();
    out.push_back(std::move(record_));
  }
  record_.clear();
  state_ = State::FieldStart;
}

void CsvCutter::feed(std::string_view bytes, std::deque<std::vector<std::string>>& out) {
  for (const char c : bytes) {
    const bool lf = c == '\n';
    if (lf && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = false;
    const bool lineEnd = lf || c == '\r';
    switch (state_) {
      case State::Quoted:
        if (c == '"')
          state_ = State::QuoteInQuoted;
        else
          field_ += c;
        continue;
      case State::QuoteInQuoted:
        if (c == '"') {  // a doubled quote stands for one
          field_ += c;
          state_ = State::Quoted;
          continue;
        }
        state_ = State::Unquoted;
        break;
      case State::FieldStart:
        if (c == '"') {
          state_ = State::Quoted;
          continue;
        }
        break;
      case State::Unquoted:
        break;
    }
    if (c == delimiter_) {
      endField();
    } else if (lineEnd) {
      endRecord(out);
      afterCr_ = c == '\r';
    } else {
      field_ += c;
      state_ = State::Unquoted;
    }
  }
}

void CsvCutter::finish(std::deque<std::vector<std::string>>& out) {
  endRecord(out);
  afterCr_ = false;
}

char csvDelimiterOf(std::string_view head) {
  size_t semicolons = 0, tabs = 0, commas = 0;
  bool quoted = false;
  for (const char c : head) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    semicolons += c == ';';
    tabs += c == '\t';
    commas += c == ',';
  }
  if (commas > semicolons && commas > tabs) return ',';
  if (tabs > semicolons) return '\t';
  return ';';
}

void Utf8Check::feed(std::string_view bytes) {
  for (const char ch : bytes) {
    if (!valid_) return;
    const auto b = static_cast<unsigned char>(ch);
    if (pending_ > 0) {
      if (b < lowest_ || b > highest_) {
        valid_ = false;
        return;
      }
      --pending_;
      lowest_ = 0x80, highest_ = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    lowest_ = 0x80, highest_ = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = 2;
      if (b == 0xE0) lowest_ = 0xA0;   // overlong
      if (b == 0xED) highest_ = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = 3;
      if (b == 0xF0) lowest_ = 0x90;   // overlong
      if (b == 0xF4) highest_ = 0x8F;  // past U+10FFFF
    } else {
      valid_ = false;
    }
  }
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out += ch;
    else
      appendUtf8(out, b < 0xA0 ? kHigh1252[b - 0x80] : char32_t{b});
  }
  return out;
}

std::vector<std::string> sheetFieldNames(const std::vector<std::string>& header) {
  std::vector<std::string> names;
  for (size_t i = 0; i < header.size(); ++i) {
    std::string name = header[i];
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    const bool taken = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return sameIgnoringCase(n, name); });
    if (name.empty() || taken) name = "field" + std::to_string(i + 1);
    names.push_back(std::move(name));
  }
  return names;
}

// The next bytes of the file, valid until the next call. The block grows before a read
// that follows a full one, never while the bytes handed out last are still in use.
std::string_view CsvTable::readSome() {
  if (block_.empty())
    block_.resize(kFirstBlock);
  else if (blockFilled_ && block_.size() < kBlock)
    block_.resize(block_.size() * 2);
  const size_t got = std::fread(block_.data(), 1, block_.size(), file_.get());
  blockFilled_ = got == block_.size();
  return std::string_view(block_.data(), got);
}

bool CsvTable::open(std::FILE* file) {
  file_.reset(file);
  std::string head;
  Utf8Check check;
  for (std::string_view bytes; !(bytes = readSome()).empty();) {
    // The header line for the delimiter, in the first 64 KiB.
    if (head.size() < kFirstBlock * 16)
      head.append(bytes.substr(0, kFirstBlock * 16 - head.size()));
    check.feed(bytes);
  }
  if (std::ferror(file)) return false;
  const bool bom = head.starts_with(kUtf8Bom);
  utf8_ = bom || check.valid();
  delimiter_ = csvDelimiterOf(std::string_view(head).substr(bom ? kUtf8Bom.size() : 0));
  if (!rewind() || !next(names_)) return false;
  names_ = sheetFieldNames(names_);
  return true;
}

bool CsvTable::rewind() {
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
  cutter_ = CsvCutter(delimiter_);
  ready_.clear();
  atEnd_ = failed_ = false;
  // The byte order mark is no part of the first field name.
  char mark[3] = {};
  const size_t got = std::fread(mark, 1, sizeof mark, file_.get());
  if (std::string_view(mark, got) != kUtf8Bom && std::fseek(file_.get(), 0, SEEK_SET) != 0)
    return false;
  if (names_.empty()) return true;
  std::vector<std::string> header;
  return next(header);
}

bool CsvTable::readBlock() {
  const std::string_view bytes = readSome();
  if (!bytes.empty()) {
    cutter_.feed(bytes, ready_);
    return true;
  }
  failed_ = std::ferror(file_.get()) != 0;
  cutter_.finish(ready_);
  atEnd_ = true;
  return false;
}

bool CsvTable::next(std::vector<std::string>& cells) {
  while (ready_.empty() && !atEnd_) readBlock();
  if (ready_.empty() || failed_) return false;
  cells = std::move(ready_.front());
  ready_.pop_front();
  if (!utf8_)
    for (std::string& c : cells) c = windows1252ToUtf8(c);
  return true;
}

}  // namespace vemo
