// Excel workbooks (".xlsx", Office Open XML) for "DBF-Datei anzeigen" and vemo-plz: the
// first sheet of the workbook as a table, its first row the field names.
//
// The workbook is a zip archive (read with minizip from the file's bytes in memory) of
// XML parts (read with expat): the workbook names its sheets, its relations say which
// part holds the first one, the shared strings hold the texts the cells point to. The
// sheet is read row by row as it is unpacked, so that a long sheet needs no more memory
// than a row. Each cell is handed on as text, as UTF-8: a text as it stands, a number
// without a fraction as an integer (1067, not 1067.0), another number in its shortest
// form, a truth value as "WAHR" or "FALSCH"; a cell the sheet leaves out is empty.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class XlsxTable {
 public:
  XlsxTable();
  ~XlsxTable();
  XlsxTable(const XlsxTable&) = delete;
  XlsxTable& operator=(const XlsxTable&) = delete;

  // Opens the workbook in `bytes` (kept by the table): false when it is no workbook, or
  // its first sheet has no first row.
  bool open(std::string bytes);
  const std::vector<std::string>& names() const { return names_; }
  // The cells of the next row as UTF-8 (as many as the row reaches); false at the end or
  // when the sheet is damaged (readFailed()).
  bool next(std::vector<std::string>& cells);
  // Back to the first row after the header.
  bool rewind();
  bool readFailed() const { return failed_; }

  struct Sheet;  // the sheet being unpacked and parsed

 private:
  std::string bytes_;
  std::string sheetPart_;
  std::vector<std::string> sharedStrings_;
  std::unique_ptr<Sheet> sheet_;
  std::vector<std::string> names_;
  bool failed_ = false;
};

}  // namespace vemo
