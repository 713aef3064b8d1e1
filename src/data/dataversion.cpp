// The data version in the database header: SQLite keeps user_version as a big-endian
// 32-bit number at byte 60 of the file's first page.
#include "data/dataversion.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/datafile.h"
#include "platform/errors.h"

namespace vemo {

namespace {

constexpr long kUserVersionOffset = 60;
// The explicit length keeps the closing zero byte, which is part of the 16-byte signature; a view
// built from the literal alone would end before it.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

}  // namespace

int dataVersionOf(const std::string& path) {
  std::FILE* stream = nullptr;
  if (openDataStream(path, stream) != 0) return kNoDataVersion;
  std::array<unsigned char, kUserVersionOffset + 4> header{};
  const size_t got = std::fread(header.data(), 1, header.size(), stream);
  std::fclose(stream);
  // A file shorter than 64 bytes, even an empty one, counts as having no version.
  if (got != header.size() || std::string_view(reinterpret_cast<const char*>(header.data()),
                                               kSqliteMagic.size()) != kSqliteMagic)
    return kNoDataVersion;
  const unsigned char* v = header.data() + kUserVersionOffset;
  // Bytes 00 00 01 02 give 258. Each byte is widened first, as shifting a promoted int left by 24
  // could reach its sign bit.
  const uint32_t version =
      (uint32_t{v[0]} << 24) | (uint32_t{v[1]} << 16) | (uint32_t{v[2]} << 8) | uint32_t{v[3]};
  // SQLite's field is signed, so a negative version shows up here above 0x7fffffff.
  return version > 0x7fffffffu ? kNoDataVersion : static_cast<int>(version);
}

void setDataVersion(const std::string& path, int version) {
  sqlite3* db = nullptr;
  // Without the create flag, a missing file is an error and no empty database appears.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // A failed open can still leave a handle to free, so the close comes before the raise on both
  // paths.
  sqlite3_close(db);
  if (rc != SQLITE_OK) raiseError(kErrInternal);
}

}  // namespace vemo
