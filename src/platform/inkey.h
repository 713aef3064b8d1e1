// Key codes in the form of a one-key text: a character, or for an extended key a zero
// byte followed by its scan code (the form commands compare keys in).
#pragma once

#include <string>

namespace vemo {

// "" for 0, "\0" + scan code for an extended key, else the one character.
std::string inkeyText(int code);
// The inverse: 0 for an empty text.
int keyCodeOfInkey(const std::string& text);

}  // namespace vemo
