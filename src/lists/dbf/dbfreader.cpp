// The DBF reader on shapelib's DBF functions, with the header check before opening, the
// numbering of live records, and the file read in large blocks through shapelib's I/O
// hooks; the records are taken from those blocks as they are.
#include "lists/dbf/dbfreader.h"

#include <shapefil.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "lists/dbf/csvtable.h"
#include "lists/dbf/xlsxtable.h"
#include "platform/cp437.h"
#include "platform/datafile.h"
#include "platform/files.h"

namespace vemo {

namespace {

constexpr size_t kHeadSize = 32, kFieldSize = 32;

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int le16(const unsigned char* p) {
  return int(p[0]) | int(p[1]) << 8;
}

// Version bytes of dBASE tables with 32-byte field descriptors: dBASE III and IV with
// and without memo, dBASE V, FoxBASE, FoxPro and Visual FoxPro (not dBASE 7, 0x04,
// whose descriptors are longer).
bool knownVersion(uint8_t v) {
  switch (v) {
    case 0x02:
    case 0x03:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x7B:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xF5:
    case 0xFB:
      return true;
    default:
      return false;
  }
}

// shapelib reads a record by a seek to it and a read of it. Through the hooks below the
// table is read in blocks instead: a seek only moves the reading position, and a read is
// served from the block that holds it, so that reading the records in order costs one
// system read a block rather than a seek and a read a record. A run of reads that goes on
// where the last block ended doubles the block each time, from kFirstBlock up to
// kLargestBlock; a read elsewhere starts again small. So a small table is read much as it
// is asked for, and a table that shrinks while it is read is noticed at the next block.
// The largest block stays within the processor's second-level cache, so that the records
// are read from there rather than from memory, beside the tables an import looks them up in.
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 128 << 10;

class BlockReader {
 public:
  explicit BlockReader(std::FILE* file) : file_(file) {}
  ~BlockReader() { std::fclose(file_); }
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Whole items of `size` bytes read; a short read leaves the position after what came.
  SAOffset read(void* out, SAOffset size, SAOffset count) {
    if (size == 0 || count > SIZE_MAX / size) return 0;
    auto* to = static_cast<char*>(out);
    const size_t wanted = size * count;
    size_t done = 0;
    while (done < wanted) {
      if (!inBlock() && !fill(wanted - done)) break;
      const size_t at = static_cast<size_t>(pos_ - blockStart_);
      const size_t n = std::min(wanted - done, block_.size() - at);
      std::memcpy(to + done, block_.data() + at, n);
      done += n;
      pos_ += n;
    }
    return done / size;
  }

  int seek(SAOffset offset, int whence) {
    switch (whence) {
      case SEEK_SET:
        pos_ = offset;
        return 0;
      case SEEK_CUR:
        pos_ += offset;  // unsigned: a step back wraps as shapelib means it
        return 0;
      case SEEK_END:
        if (std::fseek(file_, 0, SEEK_END) != 0) return kSeekFailed;
        filePos_ = static_cast<uint64_t>(std::ftell(file_));
        pos_ = filePos_ + offset;
        return 0;
      default:
        return kSeekFailed;
    }
  }

  SAOffset tell() const { return pos_; }

  // The `size` bytes at `offset` in the file, within the block (read anew from there when
  // they are not all in it), valid until the next read; nullptr when the file ends
  // before them or a read fails.
  // The same when the block holds them already, else nullptr: nothing is read, so that
  // views of the block stay valid.
  const char* held(uint64_t offset, size_t size) const {
    if (offset >= blockStart_ && offset - blockStart_ <= block_.size() &&
        block_.size() - (offset - blockStart_) >= size)
      return block_.data() + (offset - blockStart_);
    return nullptr;
  }

  const char* at(uint64_t offset, size_t size) {
    if (const char* p = held(offset, size)) return p;
    pos_ = offset;
    if (!fill(size) || block_.size() < size) return nullptr;
    return block_.data();
  }

 private:
  static constexpr int kSeekFailed = -1;

  bool inBlock() const { return pos_ >= blockStart_ && pos_ - blockStart_ < block_.size(); }

  // Reads the block that starts at the position: false at the end of the file or on a
  // failing read.
  bool fill(size_t wanted) {
    // Onward: from the end of the block, or from a record the block's end cut.
    const bool onward =
        !block_.empty() && pos_ > blockStart_ && pos_ <= blockStart_ + block_.size();
    size_t size = onward ? std::min(block_.size() * 2, kLargestBlock) : kFirstBlock;
    size = std::max(size, std::min(wanted, kLargestBlock));
    if (filePos_ != pos_) {
      if (pos_ > static_cast<uint64_t>(LONG_MAX) ||
          std::fseek(file_, static_cast<long>(pos_), SEEK_SET) != 0)
        return false;
      filePos_ = pos_;
    }
    block_.resize(size);
    const size_t got = std::fread(block_.data(), 1, size, file_);
    block_.resize(got);
    blockStart_ = pos_;
    filePos_ = pos_ + got;
    return got > 0;
  }

  std::FILE* file_;
  std::vector<char> block_;
  uint64_t blockStart_ = 0;  // where the block lies in the file
  uint64_t filePos_ = 0;     // where the stream stands
  uint64_t pos_ = 0;         // where shapelib reads next
};

BlockReader* readerOf(SAFile file) {
  return reinterpret_cast<BlockReader*>(file);
}

// Tables are only read: a request to write opens nothing, and shapelib opens the table
// as the header check does.
SAFile openForReading(const char* name, const char* access) {
  if (std::strpbrk(access, "wa+")) return nullptr;
  // Never a pipe or a device, as for the header check.
  std::FILE* f = nullptr;
  if (openDataStream(name, f) != 0) return nullptr;
  // The blocks go straight into the reader's buffer, not through the stream's.
  std::setvbuf(f, nullptr, _IONBF, 0);
  return reinterpret_cast<SAFile>(new BlockReader(f));
}

SAOffset readBlocks(void* out, SAOffset size, SAOffset count, SAFile file) {
  return readerOf(file)->read(out, size, count);
}
SAOffset writeNothing(void*, SAOffset, SAOffset, SAFile) {
  return 0;
}
SAOffset seekBlocks(SAFile file, SAOffset offset, int whence) {
  return static_cast<SAOffset>(readerOf(file)->seek(offset, whence));
}
SAOffset tellBlocks(SAFile file) {
  return readerOf(file)->tell();
}
int flushNothing(SAFile) {
  return 0;
}
int closeBlocks(SAFile file) {
  delete readerOf(file);
  return 0;
}
constexpr int kNotRemoved = -1;
int removeNothing(const char*) {
  return kNotRemoved;
}

// shapelib reports its failures through this hook; the reader's error codes say it all.
void quiet(const char*) {}

SAHooks blockHooks() {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.FOpen = openForReading;
  hooks.FRead = readBlocks;
  hooks.FWrite = writeNothing;
  hooks.FSeek = seekBlocks;
  hooks.FTell = tellBlocks;
  hooks.FFlush = flushNothing;
  hooks.FClose = closeBlocks;
  hooks.Remove = removeNothing;
  hooks.Error = quiet;
  return hooks;
}

struct DbfCloser {
  void operator()(DBFInfo* h) const { DBFClose(h); }
};

struct OpenTable {
  std::unique_ptr<DBFInfo, DbfCloser> handle;
  // A spreadsheet table instead of a dBASE one: one of these two.
  std::unique_ptr<CsvTable> csv;
  std::unique_ptr<XlsxTable> xlsx;
  DbfHeader header;
  // The last live record found: its number and its record index in the file.
  int64_t live = 0, physical = 0;
  bool readFailed = false;
  size_t lastField = 0;  // the field FieldTextDBF found last, tried first next time
  // A spreadsheet table's record last read and field text last taken, which the views
  // ReadRecordDBF and FieldTextDBF give point into, and the field texts of the last
  // ReadFieldsDBF with their ends.
  std::string sheetRecord, sheetText, sheetFields;
  std::vector<size_t> sheetFieldEnds;
};

std::map<int, OpenTable>& tables() {
  static std::map<int, OpenTable> open;
  return open;
}

OpenTable* tableOf(int fileNo) {
  auto it = tables().find(fileNo);
  return it == tables().end() ? nullptr : &it->second;
}

bool readHeader(const std::string& hostPath, DbfHeader& header) {
  std::FILE* f = nullptr;
  if (openDataStream(hostPath, f) != 0) return false;
  std::string bytes(kHeadSize, '\0');
  bool ok =
      std::fread(bytes.data(), 1, kHeadSize, f) == kHeadSize && std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  if (ok && size >= 0) {
    const int headerLength = le16(reinterpret_cast<const unsigned char*>(bytes.data()) + 8);
    if (headerLength > static_cast<int>(kHeadSize) && headerLength <= size) {
      bytes.resize(static_cast<size_t>(headerLength));
      ok = std::fseek(f, static_cast<long>(kHeadSize), SEEK_SET) == 0 &&
           std::fread(bytes.data() + kHeadSize, 1, bytes.size() - kHeadSize, f) ==
               bytes.size() - kHeadSize;
    }
  }
  std::fclose(f);
  return ok && size >= 0 && parseDbfHeader(bytes, static_cast<uint64_t>(size), header) == 0;
}

enum class SheetKind { None, Csv, Xlsx };

SheetKind sheetKindOf(const std::string& hostPath) {
  const auto endsWith = [&](std::string_view end) {
    if (hostPath.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(hostPath[hostPath.size() - end.size() + i])) !=
          end[i])
        return false;
    return true;
  };
  if (endsWith(".csv")) return SheetKind::Csv;
  if (endsWith(".xlsx")) return SheetKind::Xlsx;
  return SheetKind::None;
}

// A spreadsheet table's record as ReadRecordDBF hands it out: each field's cell as its
// length (4 bytes, little-endian) and its UTF-8 bytes, in field order.
void encodeSheetRecord(const std::vector<std::string>& cells, size_t fields, std::string& record) {
  record.clear();
  for (size_t i = 0; i < fields; ++i) {
    const std::string_view cell = i < cells.size() ? std::string_view(cells[i]) : "";
    const auto n = static_cast<uint32_t>(cell.size());
    for (int b = 0; b < 4; ++b) record += static_cast<char>(n >> (8 * b) & 0xFF);
    record += cell;
  }
}

// The cells of such a record; false when it is none.
bool decodeSheetRecord(std::string_view record, std::vector<std::string>& cells) {
  cells.clear();
  while (!record.empty()) {
    if (record.size() < 4) return false;
    const uint32_t n = le32(reinterpret_cast<const unsigned char*>(record.data()));
    record.remove_prefix(4);
    if (n > record.size()) return false;
    cells.emplace_back(record.substr(0, n));
    record.remove_prefix(n);
  }
  return true;
}

// Opens a CSV table or workbook: 0, kDbfCannotOpen or kDbfNotDbase.
int openSheet(const std::string& host, SheetKind kind, OpenTable& t) {
  std::FILE* f = nullptr;
  long long size = 0;
  if (openDataStream(host, f, size) != 0) return kDbfCannotOpen;
  const std::vector<std::string>* names = nullptr;
  if (kind == SheetKind::Csv) {
    t.csv = std::make_unique<CsvTable>();
    if (!t.csv->open(f)) return kDbfNotDbase;
    names = &t.csv->names();
  } else {
    std::string bytes(static_cast<size_t>(std::max(size, 0LL)), '\0');
    const bool read = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    t.xlsx = std::make_unique<XlsxTable>();
    if (!read) return kDbfCannotOpen;
    if (!t.xlsx->open(std::move(bytes))) return kDbfNotDbase;
    names = &t.xlsx->names();
  }
  // The names in the program's code page, told apart again where two became one there.
  std::vector<std::string> shown;
  for (const std::string& name : *names) shown.push_back(utf8ToCp437(name));
  for (const std::string& name : sheetFieldNames(shown))
    t.header.fields.push_back({.name = name, .type = 'C', .length = kSheetFieldLength});
  return 0;
}

bool nextSheetRow(OpenTable& t, std::vector<std::string>& cells) {
  return t.csv ? t.csv->next(cells) : t.xlsx->next(cells);
}
bool rewindSheet(OpenTable& t) {
  return t.csv ? t.csv->rewind() : t.xlsx->rewind();
}
bool sheetReadFailed(const OpenTable& t) {
  return t.csv ? t.csv->readFailed() : t.xlsx->readFailed();
}

int readSheetRecord(OpenTable& t, int64_t wanted, std::string& record) {
  if (wanted <= t.live) {
    if (!rewindSheet(t)) {
      t.readFailed = true;
      return kDbfReadFailed;
    }
    t.live = 0;
  }
  std::vector<std::string> cells;
  while (t.live < wanted) {
    if (!nextSheetRow(t, cells)) {
      if (!sheetReadFailed(t)) return kDbfNoRecord;
      t.readFailed = true;
      return kDbfReadFailed;
    }
    ++t.live;
  }
  encodeSheetRecord(cells, t.header.fields.size(), record);
  return 0;
}

// The index of the named field (the one found last is tried first), or the fields' count.
size_t fieldIndexOf(OpenTable& t, std::string_view fieldName) {
  const auto& fields = t.header.fields;
  size_t i = t.lastField;
  if (i < fields.size() && fields[i].name == fieldName) return i;
  for (i = 0; i < fields.size() && fields[i].name != fieldName; ++i) {
  }
  if (i < fields.size()) t.lastField = i;
  return i;
}

}  // namespace

int parseDbfHeader(std::string_view bytes, uint64_t fileSize, DbfHeader& out) {
  if (bytes.size() < kHeadSize || fileSize < kHeadSize) return kDbfNotDbase;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  DbfHeader h;
  h.version = b[0];
  if (!knownVersion(h.version)) return kDbfNotDbase;
  h.year = 1900 + b[1];
  h.month = b[2];
  h.day = b[3];
  h.records = le32(b + 4);
  h.headerLength = le16(b + 8);
  h.recordLength = le16(b + 10);
  // The header holds at least one field and its end mark, and lies within the file.
  if (h.headerLength < static_cast<int>(kHeadSize + kFieldSize + 1) ||
      static_cast<uint64_t>(h.headerLength) > fileSize ||
      bytes.size() < static_cast<size_t>(h.headerLength))
    return kDbfNotDbase;
  size_t pos = kHeadSize;
  int used = 1;  // the deletion mark
  bool ended = false;
  while (pos + kFieldSize <= static_cast<size_t>(h.headerLength)) {
    if (b[pos] == 0x0D) {
      ended = true;
      break;
    }
    const unsigned char* d = b + pos;
    DbfField f;
    f.name.assign(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 11));
    f.type = static_cast<char>(d[11]);
    if (f.type == 'N' || f.type == 'F') {
      f.length = d[16];
      f.decimals = d[17];
    } else {
      f.length = d[16] + 256 * d[17];
    }
    used += f.length;
    h.fields.push_back(std::move(f));
    pos += kFieldSize;
  }
  if (!ended && pos < static_cast<size_t>(h.headerLength) && b[pos] == 0x0D) ended = true;
  if (!ended || h.fields.empty()) return kDbfNotDbase;
  // The fields fit the record, and every record the header counts is in the file.
  if (h.recordLength < used || h.records > static_cast<uint32_t>(INT_MAX)) return kDbfNotDbase;
  const uint64_t needed = uint64_t(h.headerLength) + uint64_t(h.records) * uint64_t(h.recordLength);
  if (needed > fileSize) return kDbfNotDbase;
  out = std::move(h);
  return 0;
}

int freeDbfFileNumber() {
  int n = 1;
  while (tableOf(n)) ++n;
  return n;
}

int OpenDBF(int fileNo, std::string_view name, int /*option1*/, int /*option2*/) {
  if (tableOf(fileNo)) return kDbfInUse;
  std::string host;
  if (resolveName(name, host) != 0) return kDbfCannotOpen;
  OpenTable t;
  if (const SheetKind kind = sheetKindOf(host); kind != SheetKind::None) {
    if (const int rc = openSheet(host, kind, t)) return rc;
    tables().emplace(fileNo, std::move(t));
    return 0;
  }
  if (!readHeader(host, t.header)) {
    std::FILE* probe = nullptr;
    if (openDataStream(host, probe) != 0) return kDbfCannotOpen;
    std::fclose(probe);
    return kDbfNotDbase;
  }
  SAHooks hooks = blockHooks();
  t.handle.reset(DBFOpenLL(host.c_str(), "rb", &hooks));
  if (!t.handle) return kDbfCannotOpen;
  // shapelib must see the table as the check did.
  const DBFInfo& info = *t.handle;
  if (info.nRecords != static_cast<int>(t.header.records) ||
      info.nFields != static_cast<int>(t.header.fields.size()) ||
      info.nRecordLength != t.header.recordLength || info.nHeaderLength != t.header.headerLength)
    return kDbfNotDbase;
  for (int i = 0; i < info.nFields; ++i)
    if (info.panFieldSize[i] != t.header.fields[static_cast<size_t>(i)].length ||
        info.panFieldOffset[i] + info.panFieldSize[i] > info.nRecordLength)
      return kDbfNotDbase;
  tables().emplace(fileNo, std::move(t));
  return 0;
}

int StatusDBF(int fileNo, DbfStatus& status) {
  const OpenTable* t = tableOf(fileNo);
  if (!t) return kDbfNotOpen;
  const DbfHeader& h = t->header;
  status.fileType = h.version;
  status.memo = (h.version & 0x80) != 0 || h.version == 0xF5 ? 1 : 0;
  status.records = h.records;
  status.fields = static_cast<int>(h.fields.size());
  status.recordLength = h.recordLength;
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", h.month % 100, h.day % 100, h.year % 100);
  status.updated = date;
  return 0;
}

int FieldInfoDBF(int fileNo, int field, std::string& name, char& type, int& length, int& decimals) {
  const OpenTable* t = tableOf(fileNo);
  if (!t) return kDbfNotOpen;
  if (field < 1 || field > static_cast<int>(t->header.fields.size())) return kDbfBadField;
  const DbfField& f = t->header.fields[static_cast<size_t>(field - 1)];
  if (f.length <= 0) return kDbfBadField;
  name = f.name;
  type = f.type;
  length = f.length;
  decimals = f.decimals;
  return 0;
}

namespace {

// Live record `recordNo` of an open table, as ReadRecordDBF.
int readRecord(OpenTable& t, double recordNo, std::string_view& record) {
  if (!t.handle && recordNo >= 1.0 && recordNo <= double(INT64_MAX / 2)) {
    const int rc = readSheetRecord(t, static_cast<int64_t>(recordNo), t.sheetRecord);
    if (rc == 0) record = t.sheetRecord;
    return rc;
  }
  if (!(recordNo >= 1.0) || recordNo > double(t.header.records)) return kDbfNoRecord;
  const auto wanted = static_cast<int64_t>(recordNo);
  if (wanted <= t.live) t.live = t.physical = 0;  // back to the start
  // shapelib opened the table; its records are taken straight from the reader's blocks,
  // where shapelib would copy each one twice.
  BlockReader* reader = readerOf(t.handle->fp);
  const auto length = static_cast<size_t>(t.header.recordLength);
  const auto first = static_cast<uint64_t>(t.header.headerLength);
  while (t.physical < static_cast<int64_t>(t.header.records)) {
    const char* tuple = reader->at(first + static_cast<uint64_t>(t.physical) * length, length);
    if (!tuple) {
      t.readFailed = true;
      return kDbfReadFailed;
    }
    ++t.physical;
    if (tuple[0] == '*') continue;  // deleted
    if (++t.live == wanted) {
      record = {tuple, length};
      return 0;
    }
  }
  return kDbfNoRecord;
}

// Field `i` of a record, as FieldTextDBF.
int fieldText(OpenTable& t, size_t i, std::string_view record, std::string_view& text) {
  if (i >= t.header.fields.size()) return kDbfNoSuchField;
  if (!t.handle) {
    std::vector<std::string> cells;
    if (!decodeSheetRecord(record, cells) || i >= cells.size()) return kDbfNoSuchField;
    t.sheetText = utf8ToCp437(cells[i]);
    text = t.sheetText;
    return 0;
  }
  const DBFInfo& info = *t.handle;
  const auto offset = static_cast<size_t>(info.panFieldOffset[i]);
  const auto width = static_cast<size_t>(info.panFieldSize[i]);
  if (offset + width > record.size()) return kDbfNoSuchField;
  text = record.substr(offset, width);
  return 0;
}

}  // namespace

int ReadRecordDBF(int fileNo, double recordNo, std::string_view& record) {
  OpenTable* t = tableOf(fileNo);
  return t ? readRecord(*t, recordNo, record) : kDbfNotOpen;
}

int ReadRecordDBF(int fileNo, double recordNo, std::string& record) {
  std::string_view view;
  const int rc = ReadRecordDBF(fileNo, recordNo, view);
  if (rc == 0) record.assign(view);
  return rc;
}

int FieldTextDBF(int fileNo, int option, std::string_view fieldName, std::string_view record,
                 std::string& text) {
  std::string_view view;
  const int rc = FieldTextDBF(fileNo, option, fieldName, record, view);
  if (rc == 0) text.assign(view);
  return rc;
}

int FieldTextDBF(int fileNo, int /*option*/, std::string_view fieldName, std::string_view record,
                 std::string_view& text) {
  OpenTable* t = tableOf(fileNo);
  if (!t) return kDbfNotOpen;
  return fieldText(*t, fieldIndexOf(*t, fieldName), record, text);
}

int ReadFieldsDBF(int fileNo, double& recordNo, std::string_view fieldName, size_t count,
                  std::vector<std::string_view>& texts) {
  OpenTable* t = tableOf(fileNo);
  if (!t) return kDbfNotOpen;
  const size_t field = fieldIndexOf(*t, fieldName);
  std::string_view record, text;
  if (!t->handle) {
    // The copies move as they grow: their views are made once all are read.
    t->sheetFields.clear();
    t->sheetFieldEnds.clear();
    int rc = 0;
    for (size_t n = 0; n < count; ++n, recordNo += 1.0) {
      if (rc = readRecord(*t, recordNo, record); rc != 0) break;
      if (fieldText(*t, field, record, text) != 0) continue;
      t->sheetFields.append(text);
      t->sheetFieldEnds.push_back(t->sheetFields.size());
    }
    for (size_t i = 0, from = 0; i < t->sheetFieldEnds.size(); from = t->sheetFieldEnds[i++])
      texts.push_back(std::string_view(t->sheetFields).substr(from, t->sheetFieldEnds[i] - from));
    return rc;
  }
  if (count == 0) return 0;
  // The first record through the reader, which reads the block that holds it; those
  // after it as long as that block holds them.
  if (const int rc = readRecord(*t, recordNo, record); rc != 0) return rc;
  recordNo += 1.0;
  if (fieldText(*t, field, record, text) == 0) texts.push_back(text);
  if (field >= t->header.fields.size()) return 0;  // no record has the field
  const DBFInfo& info = *t->handle;
  const auto offset = static_cast<size_t>(info.panFieldOffset[field]);
  const auto width = static_cast<size_t>(info.panFieldSize[field]);
  const auto length = static_cast<size_t>(t->header.recordLength);
  if (offset + width > length) return 0;
  const BlockReader* reader = readerOf(info.fp);
  const auto first = static_cast<uint64_t>(t->header.headerLength);
  const auto records = static_cast<int64_t>(t->header.records);
  for (size_t n = 1; n < count && t->physical < records;) {
    const char* tuple = reader->held(first + static_cast<uint64_t>(t->physical) * length, length);
    if (!tuple) break;
    ++t->physical;
    if (tuple[0] == '*') continue;  // deleted
    ++t->live;
    ++n;
    recordNo += 1.0;
    texts.emplace_back(tuple + offset, width);
  }
  return 0;
}

int RecordFieldsDBF(int fileNo, std::string_view record, std::vector<std::string>& fields) {
  const OpenTable* t = tableOf(fileNo);
  if (!t) return kDbfNotOpen;
  if (!t->handle) return decodeSheetRecord(record, fields) ? 0 : kDbfNoSuchField;
  const DBFInfo& info = *t->handle;
  fields.clear();
  for (int i = 0; i < info.nFields; ++i) {
    const auto offset = static_cast<size_t>(info.panFieldOffset[i]);
    const auto width = static_cast<size_t>(info.panFieldSize[i]);
    if (offset + width > record.size()) return kDbfNoSuchField;
    fields.emplace_back(record.substr(offset, width));
  }
  return 0;
}

int CloseDBF(int fileNo, int /*option*/) {
  auto it = tables().find(fileNo);
  if (it == tables().end()) return kDbfNotOpen;
  const bool failed = it->second.readFailed;
  tables().erase(it);
  return failed ? kDbfReadFailed : 0;
}

}  // namespace vemo
