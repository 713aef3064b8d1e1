// The workbook's zip archive read from memory, its XML parts parsed, and the first
// sheet's rows as text.
#include "lists/dbf/xlsxtable.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "lists/dbf/csvtable.h"

namespace vemo {

namespace {

constexpr size_t kLargestPart = 256u << 20;  // the largest workbook or strings part read whole
constexpr size_t kLongestCell = 32767 * 4;   // a spreadsheet cell's 32,767 characters as UTF-8
constexpr size_t kColumns = 16384;           // columns A to XFD
constexpr unsigned kChunk = 1 << 16;         // unpacked bytes parsed at a time
constexpr std::string_view kFirstSheet = "xl/worksheets/sheet1.xml";

// --- The archive's bytes as a minizip stream -----------------------------------------

struct MemoryStream {
  const std::string* bytes;
  uint64_t pos = 0;
};

voidpf ZCALLBACK openMemory(voidpf opaque, const void*, int mode) {
  if (mode & ZLIB_FILEFUNC_MODE_WRITE) return nullptr;
  return new MemoryStream{static_cast<const std::string*>(opaque)};
}
uLong ZCALLBACK readMemory(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  const uint64_t left = s->pos < s->bytes->size() ? s->bytes->size() - s->pos : 0;
  const auto n = static_cast<size_t>(std::min<uint64_t>(size, left));
  if (n > 0) std::memcpy(buf, s->bytes->data() + s->pos, n);
  s->pos += n;
  return static_cast<uLong>(n);
}
uLong ZCALLBACK writeNothing(voidpf, voidpf, const void*, uLong) {
  return 0;
}
ZPOS64_T ZCALLBACK tellMemory(voidpf, voidpf stream) {
  return static_cast<MemoryStream*>(stream)->pos;
}
long ZCALLBACK seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  const uint64_t size = s->bytes->size();
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = s->pos;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = size;
      break;
    default:
      return -1;
  }
  if (offset > size || base > size - offset) return -1;
  s->pos = base + offset;
  return 0;
}
int ZCALLBACK closeMemory(voidpf, voidpf stream) {
  delete static_cast<MemoryStream*>(stream);
  return 0;
}
int ZCALLBACK noError(voidpf, voidpf) {
  return 0;
}

// An archive open on bytes in memory; closed with its owner.
class Archive {
 public:
  explicit Archive(const std::string& bytes) {
    zlib_filefunc64_def io{};
    io.zopen64_file = openMemory;
    io.zread_file = readMemory;
    io.zwrite_file = writeNothing;
    io.ztell64_file = tellMemory;
    io.zseek64_file = seekMemory;
    io.zclose_file = closeMemory;
    io.zerror_file = noError;
    io.opaque = const_cast<std::string*>(&bytes);
    zip_ = unzOpen2_64("workbook", &io);
  }
  ~Archive() {
    if (zip_ && partOpen_) unzCloseCurrentFile(zip_);
    if (zip_) unzClose(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool isOpen() const { return zip_ != nullptr; }
  // Makes the named part the one read; false when the archive has none.
  bool openPart(std::string_view name) {
    if (!zip_) return false;
    if (partOpen_) unzCloseCurrentFile(zip_);
    partOpen_ = false;
    const std::string n(name);
    if (unzLocateFile(zip_, n.c_str(), 0) != UNZ_OK) return false;
    partOpen_ = unzOpenCurrentFile(zip_) == UNZ_OK;
    return partOpen_;
  }
  // The next unpacked bytes of the part: their number, 0 at its end, below 0 for
  // damaged data (a wrong checksum too).
  int read(char* out, unsigned size) {
    const int n = unzReadCurrentFile(zip_, out, size);
    if (n != 0) return n;
    partOpen_ = false;
    return unzCloseCurrentFile(zip_) == UNZ_OK ? 0 : -1;
  }
  // The whole part, at most kLargestPart bytes.
  bool readPart(std::string_view name, std::string& out) {
    if (!openPart(name)) return false;
    out.clear();
    char chunk[kChunk];
    for (;;) {
      const int n = read(chunk, sizeof chunk);
      if (n < 0) return false;
      if (n == 0) return true;
      if (out.size() + static_cast<size_t>(n) > kLargestPart) return false;
      out.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  unzFile zip_ = nullptr;
  bool partOpen_ = false;
};

// --- XML ------------------------------------------------------------------------------

// An element's or attribute's name without its namespace prefix.
std::string_view localName(const XML_Char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// The value of the attribute of that name (`prefixed`: only with a namespace prefix, as
// r:id beside sheetId), or nullptr.
const char* attribute(const XML_Char** atts, std::string_view name, bool prefixed = false) {
  for (; atts[0]; atts += 2) {
    if (prefixed && !std::strchr(atts[0], ':')) continue;
    if (localName(atts[0]) == name) return atts[1];
  }
  return nullptr;
}

// What a parser's handlers get: the parser first, so that any of them can stop it.
struct ParserUser {
  XML_Parser parser = nullptr;
};

// An expat parser that refuses a document type declaration (no part of a workbook has
// one, and entities are the way to blow a small file up); freed with its owner.
class XmlParser {
 public:
  XmlParser() : parser_(XML_ParserCreate("UTF-8")) {
    if (!parser_) return;
    XML_SetStartDoctypeDeclHandler(parser_, refuseDoctype);
  }
  ~XmlParser() {
    if (parser_) XML_ParserFree(parser_);
  }
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  XML_Parser get() const { return parser_; }
  bool parse(const char* data, size_t size, bool last) {
    return parser_ &&
           XML_Parse(parser_, data, static_cast<int>(size), last ? 1 : 0) == XML_STATUS_OK;
  }

 private:
  static void XMLCALL refuseDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                    int) {
    XML_StopParser(static_cast<ParserUser*>(data)->parser, XML_FALSE);
  }
  XML_Parser parser_;
};

// Handlers as std::function, for the small parts read whole.
struct Handlers : ParserUser {
  std::function<void(std::string_view, const XML_Char**)> start;
  std::function<void(std::string_view)> end;
  std::function<void(std::string_view)> text;
};

bool parseWhole(const std::string& xml, Handlers& h) {
  XmlParser p;
  if (!p.get() || xml.size() > kLargestPart) return false;
  h.parser = p.get();
  XML_SetUserData(p.get(), static_cast<ParserUser*>(&h));
  XML_SetElementHandler(
      p.get(),
      [](void* d, const XML_Char* name, const XML_Char** atts) {
        auto* hh = static_cast<Handlers*>(static_cast<ParserUser*>(d));
        if (hh->start) hh->start(localName(name), atts);
      },
      [](void* d, const XML_Char* name) {
        auto* hh = static_cast<Handlers*>(static_cast<ParserUser*>(d));
        if (hh->end) hh->end(localName(name));
      });
  XML_SetCharacterDataHandler(p.get(), [](void* d, const XML_Char* s, int len) {
    auto* hh = static_cast<Handlers*>(static_cast<ParserUser*>(d));
    if (hh->text) hh->text(std::string_view(s, static_cast<size_t>(len)));
  });
  return p.parse(xml.data(), xml.size(), true);
}

void appendCapped(std::string& to, std::string_view s) {
  if (to.size() < kLongestCell) to.append(s.substr(0, kLongestCell - to.size()));
}

// The part that holds the workbook's first sheet, from the workbook and its relations.
std::string firstSheetPart(Archive& zip) {
  std::string xml, id, target;
  if (!zip.readPart("xl/workbook.xml", xml)) return std::string(kFirstSheet);
  Handlers wb;
  wb.start = [&](std::string_view name, const XML_Char** atts) {
    if (name != "sheet" || !id.empty()) return;
    if (const char* rid = attribute(atts, "id", true)) id = rid;
  };
  if (!parseWhole(xml, wb) || id.empty() || !zip.readPart("xl/_rels/workbook.xml.rels", xml))
    return std::string(kFirstSheet);
  Handlers rels;
  rels.start = [&](std::string_view name, const XML_Char** atts) {
    if (name != "Relationship" || !target.empty()) return;
    const char* rid = attribute(atts, "Id");
    const char* to = attribute(atts, "Target");
    if (rid && to && id == rid) target = to;
  };
  if (!parseWhole(xml, rels) || target.empty()) return std::string(kFirstSheet);
  // Targets are relative to the workbook's folder, or absolute in the archive.
  return target.starts_with('/') ? target.substr(1) : "xl/" + target;
}

// The shared strings: the text of each string item, its phonetic runs left out.
bool readSharedStrings(Archive& zip, std::vector<std::string>& out) {
  std::string xml;
  if (!zip.readPart("xl/sharedStrings.xml", xml)) return true;  // a workbook may have none
  std::string item;
  int phonetic = 0;
  bool inText = false;
  Handlers h;
  h.start = [&](std::string_view name, const XML_Char**) {
    if (name == "si") item.clear();
    if (name == "rPh") ++phonetic;
    if (name == "t" && phonetic == 0) inText = true;
  };
  h.end = [&](std::string_view name) {
    if (name == "t") inText = false;
    if (name == "rPh") --phonetic;
    if (name == "si") out.push_back(item);
  };
  h.text = [&](std::string_view s) {
    if (inText) appendCapped(item, s);
  };
  return parseWhole(xml, h);
}

// The column of a cell reference ("B12": 1), or kColumns when it names none.
size_t columnOf(const char* ref) {
  size_t column = 0;
  int letters = 0;
  for (; *ref >= 'A' && *ref <= 'Z'; ++ref, ++letters) {
    if (letters == 3) return kColumns;
    column = column * 26 + static_cast<size_t>(*ref - 'A' + 1);
  }
  return letters == 0 || column > kColumns ? kColumns : column - 1;
}

// A number cell's text: without a fraction as an integer, else in its shortest form.
std::string numberText(std::string_view value) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v))
    return std::string(value);
  if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
  char digits[32];
  const auto r = std::to_chars(digits, digits + sizeof digits, v);
  return std::string(digits, r.ptr);
}

}  // namespace

// --- The sheet, row by row ----------------------------------------------------------------

struct XlsxTable::Sheet : ParserUser {
  Sheet(const std::string& bytes, const std::vector<std::string>& strings)
      : zip(bytes), shared(strings) {}

  bool start(const std::string& part) {
    if (!zip.openPart(part) || !xml.get()) return false;
    parser = xml.get();
    XML_SetUserData(parser, static_cast<ParserUser*>(this));
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    return true;
  }

  // Parses more of the sheet until a row is ready: false at its end or when damaged.
  bool fill(bool& damaged) {
    char chunk[kChunk];
    while (rows.empty() && !done) {
      const int n = zip.read(chunk, sizeof chunk);
      if (n < 0 || !xml.parse(chunk, n > 0 ? static_cast<size_t>(n) : 0, n == 0)) {
        damaged = true;
        done = true;
      }
      if (n == 0) done = true;
    }
    return !rows.empty();
  }

  static void XMLCALL onStart(void* data, const XML_Char* tag, const XML_Char** atts) {
    auto& s = *static_cast<Sheet*>(static_cast<ParserUser*>(data));
    const std::string_view name = localName(tag);
    if (name == "row") {
      s.row.clear();
      s.nextColumn = 0;
    } else if (name == "c") {
      const char* ref = attribute(atts, "r");
      s.column = ref ? columnOf(ref) : s.nextColumn;
      const char* type = attribute(atts, "t");
      s.type = type ? type : "n";
      s.value.clear();
    } else if (name == "v") {
      s.inValue = true;
    } else if (name == "rPh") {
      ++s.phonetic;
    } else if (name == "t" && s.phonetic == 0) {
      s.inValue = true;
    }
  }

  static void XMLCALL onEnd(void* data, const XML_Char* tag) {
    auto& s = *static_cast<Sheet*>(static_cast<ParserUser*>(data));
    const std::string_view name = localName(tag);
    if (name == "v" || name == "t") {
      s.inValue = false;
    } else if (name == "rPh") {
      --s.phonetic;
    } else if (name == "c") {
      if (s.column >= kColumns) return;
      if (s.row.size() <= s.column) s.row.resize(s.column + 1);
      s.row[s.column] = s.cellText();
      s.nextColumn = s.column + 1;
    } else if (name == "row") {
      s.rows.push_back(std::move(s.row));
      s.row.clear();
    }
  }

  static void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<Sheet*>(static_cast<ParserUser*>(data));
    if (s.inValue) appendCapped(s.value, std::string_view(text, static_cast<size_t>(length)));
  }

  std::string cellText() const {
    if (type == "s") {
      size_t i = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), i);
      return ec == std::errc() && end == value.data() + value.size() && i < shared.size()
                 ? shared[i]
                 : std::string();
    }
    if (type == "b") return value == "1" ? "WAHR" : "FALSCH";
    if (type == "n") return numberText(value);
    return value;  // inline and formula strings, errors, dates written as text
  }

  Archive zip;
  XmlParser xml;
  const std::vector<std::string>& shared;
  std::deque<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string type, value;
  size_t column = 0, nextColumn = 0;
  int phonetic = 0;
  bool inValue = false, done = false;
};

XlsxTable::XlsxTable() = default;
XlsxTable::~XlsxTable() = default;

bool XlsxTable::open(std::string bytes) {
  bytes_ = std::move(bytes);
  Archive zip(bytes_);
  if (!zip.isOpen()) return false;
  sheetPart_ = firstSheetPart(zip);
  if (!readSharedStrings(zip, sharedStrings_)) return false;
  names_.clear();
  std::vector<std::string> header;
  if (!rewind() || !next(header)) return false;
  names_ = sheetFieldNames(header);
  return !names_.empty();
}

bool XlsxTable::rewind() {
  sheet_ = std::make_unique<Sheet>(bytes_, sharedStrings_);
  failed_ = false;
  if (!sheet_->start(sheetPart_)) return false;
  if (names_.empty()) return true;
  std::vector<std::string> header;
  return next(header);
}

bool XlsxTable::next(std::vector<std::string>& cells) {
  if (!sheet_) return false;
  bool damaged = false;
  const bool got = sheet_->fill(damaged);
  if (damaged) failed_ = true;
  if (!got || failed_) return false;
  cells = std::move(sheet_->rows.front());
  sheet_->rows.pop_front();
  return true;
}

}  // namespace vemo
