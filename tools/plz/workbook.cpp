// The workbook of vemo-plz's rows, written with libxlsxwriter.
#include "plz/workbook.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vemo::plz {

namespace {

constexpr size_t kLongestCell = 32767;  // bytes of a cell's text a workbook takes

std::string temporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

// The longest start of `s` of at most `n` bytes that ends between two UTF-8 characters.
std::string_view cutAtCharacter(std::string_view s, size_t n) {
  if (s.size() <= n) return s;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// libxlsxwriter is loaded when the first workbook is made, not at every start of the
// tool: it brings OpenSSL's libcrypto along, whose loading would cost every run of
// vemo-plz time and two megabytes of memory for an output few runs ask for.
constexpr const char* kLibrary = "libxlsxwriter.so.4";  // Debian's libxlsxwriter4

struct Library {
  decltype(&workbook_new_opt) newWorkbook = nullptr;
  decltype(&workbook_add_worksheet) addWorksheet = nullptr;
  decltype(&worksheet_write_string) writeString = nullptr;
  decltype(&worksheet_write_number) writeNumber = nullptr;
  decltype(&workbook_close) close = nullptr;
};

template <typename F>
void bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(::dlsym(library, name));
}

const Library& library() {
  static const Library lib = [] {
    Library l;
    void* h = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!h) return l;
    bind(h, "workbook_new_opt", l.newWorkbook);
    bind(h, "workbook_add_worksheet", l.addWorksheet);
    bind(h, "worksheet_write_string", l.writeString);
    bind(h, "worksheet_write_number", l.writeNumber);
    bind(h, "workbook_close", l.close);
    if (!l.newWorkbook || !l.addWorksheet || !l.writeString || !l.writeNumber || !l.close)
      l = Library{};
    return l;
  }();
  if (!lib.newWorkbook)
    throw WorkbookUnavailable{std::string("--format xlsx needs ") + kLibrary +
                              " (the package libxlsxwriter4)"};
  return lib;
}

}  // namespace

Workbook::Workbook() {
  const Library& lib = library();
  std::string name = temporaryDirectory() + "/vemo-plz.XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) throw OutputFailed{errno};
  ::close(fd);
  path_ = buffer.data();
  std::string tmpdir = temporaryDirectory();
  lxw_workbook_options options{};
  options.constant_memory = 1;  // rows go to the file as they come, memory stays flat
  options.tmpdir = tmpdir.data();
  book_ = lib.newWorkbook(path_.c_str(), &options);
  sheet_ = book_ ? lib.addWorksheet(book_, nullptr) : nullptr;
  if (!sheet_) {
    ::unlink(path_.c_str());
    throw OutputFailed{ENOMEM};
  }
}

Workbook::~Workbook() {
  if (book_) library().close(book_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

void Workbook::check(int error) {
  if (error == LXW_NO_ERROR) return;
  throw OutputFailed{error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE ? EFBIG : EIO};
}

void Workbook::text(std::string_view utf8) {
  if (!utf8.empty()) {
    const std::string cell(cutAtCharacter(utf8, kLongestCell));
    check(library().writeString(sheet_, row_, column_, cell.c_str(), nullptr));
  }
  ++column_;
}

void Workbook::number(double value) {
  check(library().writeNumber(sheet_, row_, column_, value, nullptr));
  ++column_;
}

void Workbook::endRow() {
  ++row_;
  column_ = 0;
}

void Workbook::finish(Output& out) {
  const lxw_error closed = library().close(book_);
  book_ = nullptr;
  if (closed != LXW_NO_ERROR) throw OutputFailed{EIO};
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw OutputFailed{errno};
  std::vector<char> block(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = got < 0 ? errno : 0;
      ::close(fd);
      if (error) throw OutputFailed{error};
      break;
    }
    out.put(std::string_view(block.data(), static_cast<size_t>(got)));
  }
  out.flush();
}

}  // namespace vemo::plz
