// The delimiter table of the field cutter.
#include "lists/fieldcutter.h"

namespace vemo {

FieldCutter::FieldCutter(std::string_view delimiterSet) {
  for (char c : delimiterSet) ends_[static_cast<unsigned char>(c)] = true;
  ends_[static_cast<unsigned char>('\r')] = ends_[static_cast<unsigned char>('\n')] = true;
}

}  // namespace vemo
