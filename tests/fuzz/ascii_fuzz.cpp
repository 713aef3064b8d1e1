// ASCII list lines: the field cutter gives trimmed fields of one to six bytes (eight for
// one that begins with "D", a code with the country's prefix) with no delimiter in them,
// each with its line and its number in the line, the same whether the text comes at once
// or in two pieces; its line ends are those of the text (CR, LF or CR LF, and the end of
// a last line without one).
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "lists/fieldcutter.h"

namespace {

// The lines of a text counted on their own: the byte order mark is none of their bytes.
uint64_t linesOf(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  uint64_t lines = 0;
  bool open = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) ++lines;
      open = false;
    } else {
      open = true;
    }
  }
  return lines + (open ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  if (size < 2) return 0;
  // The first byte: how many delimiters follow; then the text; the last byte the split.
  size_t n = data[0] % 8;
  if (size < 2 + n) return 0;
  std::string delimiters(reinterpret_cast<const char*>(data + 1), n);
  std::string_view text(reinterpret_cast<const char*>(data + 1 + n), size - 2 - n);
  size_t split = text.empty() ? 0 : data[size - 1] % (text.size() + 1);

  struct Seen {
    std::vector<std::string> fields;
    uint64_t lineEnds = 0;
  };
  const auto cut = [&](size_t at, Seen& seen) {
    FieldCutter cutter(delimiters);
    auto onField = [&](std::string_view f) {
      fuzz::check(cutter.line() == seen.lineEnds + 1, "a field in the line being read");
      fuzz::check(cutter.field() >= 1, "fields count from 1");
      seen.fields.push_back(std::to_string(cutter.line()) + "." + std::to_string(cutter.field()) +
                            "=" + std::string(f));
      for (char c : delimiters) fuzz::check(f.find(c) == std::string_view::npos, "no delimiter");
      fuzz::check(!f.empty() && f.size() <= (f.front() == 'D' ? 8u : 6u),
                  "a field has one to six bytes, or eight with the country's prefix");
      fuzz::check(f.front() != ' ' && f.back() != ' ', "a field is trimmed");
    };
    auto onLineEnd = [&] {
      fuzz::check(cutter.line() == ++seen.lineEnds, "lines end one after another");
    };
    cutter.feed(text.data(), at, onField, onLineEnd);
    cutter.feed(text.data() + at, text.size() - at, onField, onLineEnd);
    cutter.finish(onField, onLineEnd);
  };
  Seen whole, pieces;
  cut(text.size(), whole);
  cut(split, pieces);
  fuzz::check(whole.fields == pieces.fields, "cutting in pieces gives the same fields");
  fuzz::check(whole.lineEnds == pieces.lineEnds, "and the same lines");
  fuzz::check(whole.lineEnds == linesOf(text), "the lines of the text");
  return 0;
}
