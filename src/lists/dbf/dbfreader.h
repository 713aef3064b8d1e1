// The DBF reader: dBASE table files (".dbf", dBASE III and IV as LibreOffice,
// spreadsheets, GIS tools and dBASE write them, with or without the 0x1A end mark) read
// through shapelib, under file numbers the program chooses. Every operation returns an
// error code, 0 for success.
//
// Before shapelib opens a file its header is checked against the file: a dBASE version
// byte, a header long enough for its field table, fields that fit the record length,
// and records that are all there. A file that fails is not opened. A field of length 0
// is refused by FieldInfoDBF.
//
// Records marked as deleted ("*" in their first byte) are no longer part of the table
// and are not returned: record numbers count the records that are not deleted, so
// reading 1, 2, 3, ... meets every live record once and ends with kDbfNoRecord. A read
// that fails on the way ends the reading too, and CloseDBF then reports it.
//
// A file named *.csv or *.xlsx is read as a spreadsheet table instead (csvtable.h,
// xlsxtable.h) under the same operations: its header row's names are the fields (type C,
// length kSheetFieldLength), its rows the records, each field's text in the program's
// code page; the record count of StatusDBF is 0 for them, since it is known only once
// every row has been read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

inline constexpr int kDbfNotOpen = 1;      // no table open under that file number
inline constexpr int kDbfInUse = 2;        // the file number is already in use
inline constexpr int kDbfCannotOpen = 3;   // no such file, or it cannot be read
inline constexpr int kDbfNotDbase = 4;     // not a dBASE table, or its header lies
inline constexpr int kDbfBadField = 5;     // no field of that number, or its length is 0
inline constexpr int kDbfNoRecord = 6;     // beyond the last record
inline constexpr int kDbfReadFailed = 7;   // a record could not be read
inline constexpr int kDbfNoSuchField = 8;  // no field of that name in the record

// The length FieldInfoDBF gives a spreadsheet table's fields, whose cells have any length.
inline constexpr int kSheetFieldLength = 254;

struct DbfField {
  std::string name;
  char type = 'C';  // the type letter: C, N, F, D, L, M, ...
  int length = 0;
  int decimals = 0;
};

// What a table's header says.
struct DbfHeader {
  uint8_t version = 0;
  int year = 0, month = 0, day = 0;  // of the last update
  uint32_t records = 0;
  int headerLength = 0, recordLength = 0;
  std::vector<DbfField> fields;
};

// Checks the header bytes (at least the first 32 and then the whole header) of a file of
// `fileSize` bytes: 0 with `out` filled, or kDbfNotDbase. A field of length 0 passes
// here; FieldInfoDBF refuses it.
int parseDbfHeader(std::string_view bytes, uint64_t fileSize, DbfHeader& out);

struct DbfStatus {
  int fileType = 0;  // the version byte
  int memo = 0;      // 1 when the table has a memo file
  uint32_t records = 0;
  int fields = 0;
  int recordLength = 0;
  std::string updated;  // "mm/dd/yy"
};

// The lowest file number no table is open under (from 1).
int freeDbfFileNumber();
// Opens the table `name` (a DOS name) for reading. The options (3 and 4 in the list
// import) are accepted and have no effect.
int OpenDBF(int fileNo, std::string_view name, int option1, int option2);
int StatusDBF(int fileNo, DbfStatus& status);
// Field 1..n.
int FieldInfoDBF(int fileNo, int field, std::string& name, char& type, int& length, int& decimals);
// The record's bytes (the deletion mark first), live record `recordNo` counted from 1.
int ReadRecordDBF(int fileNo, double recordNo, std::string& record);
// The same without a copy: the record's bytes where the reader holds them, valid until
// the table's next read or its close.
int ReadRecordDBF(int fileNo, double recordNo, std::string_view& record);
// The bytes of the named field in a record that ReadRecordDBF gave (option 0).
int FieldTextDBF(int fileNo, int option, std::string_view fieldName, std::string_view record,
                 std::string& text);
// The same as a part of `record`.
int FieldTextDBF(int fileNo, int option, std::string_view fieldName, std::string_view record,
                 std::string_view& text);
// ReadRecordDBF and FieldTextDBF of up to `count` records from `recordNo` on, which is
// left at the record after them: each field's text is appended to `texts` (a record
// without the field is passed over) as a view valid until the table's next read or its
// close. A dBASE table's texts lie where the reader holds the records, and a run ends
// early, after one record at least, where the reader's block ends; a spreadsheet table's
// are copies the table keeps. 0, or the error of the read that ended the run
// (kDbfNoRecord after the last record), the fields before it kept.
int ReadFieldsDBF(int fileNo, double& recordNo, std::string_view fieldName, size_t count,
                  std::vector<std::string_view>& texts);
// Every field of a record that ReadRecordDBF gave, in field order, as the table holds it:
// a dBASE table's bytes, a spreadsheet table's cells as UTF-8.
int RecordFieldsDBF(int fileNo, std::string_view record, std::vector<std::string>& fields);
// Closes the table; kDbfReadFailed when a read had failed. The file is closed anyway.
int CloseDBF(int fileNo, int option);

}  // namespace vemo
