// vemo-plz's rows as an Excel workbook (libxlsxwriter): one sheet, a header row, then a
// row a record or field. Texts are text cells, so that a code keeps its leading zero and
// a name its umlauts in any spreadsheet; counts and coordinates are number cells.
//
// The workbook is written to a temporary file (libxlsxwriter writes only files) and
// copied to the output when it is complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plz/output.h"

typedef struct lxw_workbook lxw_workbook;
typedef struct lxw_worksheet lxw_worksheet;

namespace vemo::plz {

// No workbook can be written: the library is missing.
struct WorkbookUnavailable {
  std::string message;
};

class Workbook {
 public:
  // Throws WorkbookUnavailable without the library, OutputFailed when no temporary file
  // can be made.
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // Cells of the current row, from column 0 on; a failing cell (past the last row a
  // sheet has) throws OutputFailed with EFBIG.
  void text(std::string_view utf8);
  void number(double value);
  void empty() { ++column_; }
  void endRow();
  // Closes the workbook and copies it to `out`.
  void finish(Output& out);

 private:
  void check(int error);
  std::string path_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  uint32_t row_ = 0;
  uint16_t column_ = 0;
};

}  // namespace vemo::plz
