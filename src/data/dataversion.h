// The data version of a place database: SQLite's user_version field, which the data
// builder sets from the age of the newest source file. A user's working copy keeps the
// version it was copied at, so that newer shipped data can be told apart from it.
#pragma once

#include <string>

namespace vemo {

// No version: a database the data builder did not make (the user's own, or a build
// older than data versions), or a file that is not a database.
inline constexpr int kNoDataVersion = 0;

// The data version read from the database header (no connection opened, so that the
// start-up check costs one small read); kNoDataVersion when the file cannot be read.
int dataVersionOf(const std::string& path);
// Writes the data version into the database; raises the table store's error on failure.
void setDataVersion(const std::string& path, int version);

}  // namespace vemo
