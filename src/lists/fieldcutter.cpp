// The delimiter table of the field cutter.
#include "lists/fieldcutter.h"

#include <bit>

namespace vemo {

FieldCutter::FieldCutter(std::string_view delimiterSet) {
  for (char c : delimiterSet) ends_[static_cast<unsigned char>(c)] = true;
  ends_[static_cast<unsigned char>('\r')] = ends_[static_cast<unsigned char>('\n')] = true;
  if constexpr (std::endian::native != std::endian::little) return;
  size_t count = 0;
  for (size_t b = 0; b < 256; ++b) {
    if (!ends_[b]) continue;
    if (count == kWordEnds) return;  // too many for the words: the table alone
    endWords_[count++] = b * 0x0101010101010101ull;
  }
  for (size_t k = count; k < kWordEnds; ++k) endWords_[k] = endWords_[count - 1];
  wordEnds_ = count;
}

}  // namespace vemo
