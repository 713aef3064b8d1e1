// The check a map picture passes before it is put on the screen: a 4-plane 16-colour PCX
// picture whose run-length data covers every plane line the decoder fills. A picture of
// another format, or one cut short or damaged, is refused before anything is drawn.
#pragma once

#include <cstddef>
#include <string_view>

namespace vemo {

// True when `bytes` (a whole PCX file) is a run-length encoded picture of one bit per
// pixel in four planes of 80 bytes a line, whose data holds every line from row 0 to its
// last row (y max, at most the screen's last row).
bool isScreenPicture(std::string_view bytes);

// The largest file a picture with this header (its first kPcxHeaderSize bytes) can be
// and still be shown: the header and every plane line of its rows at two bytes a data
// byte, the most the run-length encoding ever takes. A larger file is refused unread.
size_t largestScreenPicture(std::string_view header);

}  // namespace vemo
