// The folded form of a name by which the "ORT" and "MThema" indexes sort and seek: upper
// case, umlauts and accented letters as their base letter (Ä -> A, ß -> SS), so that a
// name typed in either case, with or without umlauts, finds its place, and every name
// sorts under the letter A-Z it begins with ("Ölsnitz" under O).
#pragma once

#include <string>
#include <string_view>

namespace vemo {

// Folds code page 437 text; the result is cut or blank-padded to `width` bytes.
std::string foldedNameKey(std::string_view cp437, size_t width);

// The letter A-Z a code page 437 name sorts under (its first byte, folded), or 0 when
// it begins with anything else (a digit, a blank, a sign).
char nameInitial(std::string_view cp437);

}  // namespace vemo
