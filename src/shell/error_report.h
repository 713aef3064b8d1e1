// The critical-error report: the German message table of the error numbers and the
// lines of the report that ends the program after any error.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vemo {

// Sets entries 1-100 of the line store to the message table (unlisted numbers empty).
void fillErrorTable(std::vector<std::string>& textLines);
// The ten report lines (code page 437) for an error number and the menu history
// (`lastMenuItems` 1 = newest). Lines 3 and 4 say that all data was saved, or, with
// `allSaved` false, that not all of it could be.
std::vector<std::string> errorReportLines(int code, const std::array<std::string, 4>& lastMenuItems,
                                          const std::vector<std::string>& textLines,
                                          bool allSaved = true);

}  // namespace vemo
