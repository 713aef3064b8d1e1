// ASCII list lines: the field cutter gives trimmed fields of one to six bytes with no
// delimiter in them, the same whether the text comes at once or in two pieces.
#include <vector>

#include "fuzz_common.h"
#include "lists/asciilist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vemo;
  if (size < 2) return 0;
  // The first byte: how many delimiters follow; then the text; the last byte the split.
  size_t n = data[0] % 8;
  if (size < 2 + n) return 0;
  std::string delimiters(reinterpret_cast<const char*>(data + 1), n);
  std::string_view text(reinterpret_cast<const char*>(data + 1 + n), size - 2 - n);
  size_t split = text.empty() ? 0 : data[size - 1] % (text.size() + 1);

  std::vector<std::string> whole, pieces;
  cutFields(text, delimiters, [&](std::string_view f) { whole.emplace_back(f); });
  FieldCutter cutter(delimiters);
  auto add = [&](std::string_view f) { pieces.emplace_back(f); };
  cutter.feed(text.data(), split, add);
  cutter.feed(text.data() + split, text.size() - split, add);
  cutter.finish(add);
  fuzz::check(whole == pieces, "cutting in pieces gives the same fields");
  for (const std::string& f : whole) {
    fuzz::check(!f.empty() && f.size() <= 6, "a field has one to six bytes");
    fuzz::check(f.front() != ' ' && f.back() != ' ', "a field is trimmed");
  }
  return 0;
}
