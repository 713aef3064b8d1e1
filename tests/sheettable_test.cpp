// The spreadsheet tables: CSV files in their encodings and dialects, and Excel workbooks
// built here part by part, read as the field choice and vemo-plz read them.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "lists/dbf/csvtable.h"
#include "lists/dbf/dbfreader.h"
#include "lists/dbf/xlsxtable.h"

namespace vemo {
namespace {

using namespace vemo::testing;
using Rows = std::vector<std::vector<std::string>>;

// Every record of a table after its header.
template <typename Table>
Rows rowsOf(Table& table) {
  Rows rows;
  for (std::vector<std::string> cells; table.next(cells);) rows.push_back(cells);
  EXPECT_FALSE(table.readFailed());
  return rows;
}

struct CsvCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> names;
  Rows rows;
};

TEST(CsvTable, EncodingsDelimitersQuotesAndRaggedRows) {
  const CsvCase cases[] = {
      {"Windows-1252, \";\", a quoted delimiter, a doubled quote, text after the quote",
       "Kunde;Stra\xDF"
       "e;PLZ\r\n\"M\xFCller; S\xF6hne\" GmbH;\"Am \"\"Eck\"\"\";1067\r\n",
       {"Kunde", "Straße", "PLZ"},
       {{"Müller; Söhne GmbH", "Am \"Eck\"", "1067"}}},
      {"UTF-8 with its mark, \",\"",
       "\xEF\xBB\xBFKunde,PLZ\n\"Meier, Sohn\",01067\n",
       {"Kunde", "PLZ"},
       {{"Meier, Sohn", "01067"}}},
      {"UTF-8 without a mark, Tab; \";\" and \",\" inside are text",
       "Name\tPLZ\nK\xC3\xB6ln; Nord,\t50667\n",
       {"Name", "PLZ"},
       {{"Köln; Nord,", "50667"}}},
      {"empty cells, a short and a long row, CR line ends, empty lines, a line end in quotes",
       "A;B;C\r;;01067\r\r\nx\n\"zwei\nZeilen\";2;3;4\n",
       {"A", "B", "C"},
       {{"", "", "01067"}, {"x"}, {"zwei\nZeilen", "2", "3", "4"}}},
      {"a header only, without a line end", "Kunde;PLZ", {"Kunde", "PLZ"}, {}},
      {"names empty or twice become fieldN",
       "PLZ;;plz\n1;2;3",
       {"PLZ", "field2", "field3"},
       {{"1", "2", "3"}}},
      {"a quote left open runs to the end", "A;B\n\"offen;1\n2", {"A", "B"}, {{"offen;1\n2"}}},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* f = fmemopen(const_cast<char*>(c.bytes.data()), c.bytes.size(), "rb");
    ASSERT_NE(f, nullptr);
    CsvTable t;
    ASSERT_TRUE(t.open(f));
    EXPECT_EQ(t.names(), c.names);
    EXPECT_EQ(rowsOf(t), c.rows);
    ASSERT_TRUE(t.rewind());  // a second reading gives the same records
    EXPECT_EQ(rowsOf(t), c.rows);
  }
  {
    // Longer than the first block read, so that the blocks grow while the header and the
    // encoding check take in what the last read handed out.
    std::string bytes = "Kunde;PLZ\n";
    for (int i = 0; i < 3000; ++i) bytes += "K" + std::to_string(i) + ";01067\n";
    std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(f, nullptr);
    CsvTable t;
    ASSERT_TRUE(t.open(f));
    EXPECT_EQ(t.names(), (std::vector<std::string>{"Kunde", "PLZ"}));
    const auto rows = rowsOf(t);
    ASSERT_EQ(rows.size(), 3000u);
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"K2999", "01067"}));
  }
  TempDir dir;
  for (const char* empty : {"", "\r\n\n", "\xEF\xBB\xBF"}) {
    writeFile(dir.path() / "leer.csv", empty);
    CsvTable t;
    EXPECT_FALSE(t.open(std::fopen((dir.path() / "leer.csv").c_str(), "rb"))) << "no header row";
  }
}

TEST(CsvTable, TheCutterTakesAnyPiecesAndTheCheckAnyUtf8) {
  // The same records whatever the pieces the bytes come in (a CR LF cut in two too).
  const std::string bytes = "a;\"b\"\"c\";d\r\n\"e\r\nf\";g\r\n";
  for (size_t piece = 1; piece <= bytes.size(); ++piece) {
    CsvCutter cutter(';');
    std::deque<std::vector<std::string>> out;
    for (size_t i = 0; i < bytes.size(); i += piece)
      cutter.feed(std::string_view(bytes).substr(i, piece), out);
    cutter.finish(out);
    ASSERT_EQ(out.size(), 2u) << piece;
    EXPECT_EQ(out[0], (std::vector<std::string>{"a", "b\"c", "d"}));
    EXPECT_EQ(out[1], (std::vector<std::string>{"e\r\nf", "g"}));
  }
  const std::pair<std::string, bool> utf8[] = {
      {"Stra\xC3\x9F"
       "e",
       true},
      {"Stra\xDF"
       "e",
       false},
      {"\xE2\x82", false},        // cut short at the end
      {"\xC0\xAF", false},        // overlong
      {"\xED\xA0\x80", false},    // a surrogate
      {"\xF0\x9F\x98\x80", true}  // beyond the basic plane
  };
  for (const auto& [text, valid] : utf8) {
    Utf8Check check;
    for (const char c : text) check.feed(std::string_view(&c, 1));
    EXPECT_EQ(check.valid(), valid) << text;
  }
  EXPECT_EQ(windows1252ToUtf8("\x80\x81\x9F\xE4"), "€\xEF\xBF\xBDŸä");
  EXPECT_EQ(csvDelimiterOf("\"a;b;c\",d,e\n;;;;"), ',');
}

// --- Workbooks ---------------------------------------------------------------------------

using Parts = std::vector<std::pair<std::string, std::string>>;

std::string zipOf(const Parts& parts) {
  TempDir dir;
  const std::string path = (dir.path() / "book.xlsx").string();
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  EXPECT_NE(z, nullptr);
  for (const auto& [name, text] : parts) {
    zip_fileinfo info{};
    EXPECT_EQ(zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    zipWriteInFileInZip(z, text.data(), static_cast<unsigned>(text.size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
  return readFile(path);
}

const std::string kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

std::string sheetXml(const std::string& rows) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + kNs + "><sheetData>" + rows +
         "</sheetData></worksheet>";
}

// A workbook whose first sheet is the part sheet2.xml (the order of the workbook, not of
// the part names, decides), with shared strings.
Parts customerBook() {
  const std::string first = sheetXml(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>M\xC3\xBCller</t></is></c>"
      "<c r=\"C2\"><v>1067</v></c><c r=\"D2\"><v>12.5</v></c><c r=\"E2\" t=\"b\"><v>1</v></c></row>"
      "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>2</v></c><c r=\"C4\" t=\"str\"><v>D-80331</v></c>"
      "<c r=\"D4\" t=\"s\"><v>99</v></c></row>");
  return {
      {"[Content_Types].xml", "<Types/>"},
      {"xl/workbook.xml",
       "<workbook " + kNs +
           " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheets><sheet name=\"Kunden\" sheetId=\"2\" r:id=\"rId7\"/>"
           "<sheet name=\"Alt\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId7\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
      {"xl/sharedStrings.xml",
       "<sst " + kNs +
           "><si><t>Kunde</t></si><si><r><t>P</t></r><r><t>LZ</t></r><rPh><t>x</t></rPh></si>"
           "<si><t>Schulz</t></si></sst>"},
      {"xl/worksheets/sheet1.xml",
       sheetXml("<row><c t=\"inlineStr\"><is><t>Alt</t></is></c></row>")},
      {"xl/worksheets/sheet2.xml", first},
  };
}

TEST(XlsxTable, TheFirstSheetsCellsAsShown) {
  XlsxTable t;
  ASSERT_TRUE(t.open(zipOf(customerBook())));
  EXPECT_EQ(t.names(), (std::vector<std::string>{"Kunde", "field2", "PLZ"}));
  // A left-out cell is empty; 1067 is an integer; a string index past the table is empty.
  const Rows rows = {{"Müller", "", "1067", "12.5", "WAHR"}, {"Schulz", "", "D-80331", ""}};
  EXPECT_EQ(rowsOf(t), rows);
  ASSERT_TRUE(t.rewind());
  EXPECT_EQ(rowsOf(t), rows);
}

TEST(XlsxTable, DamagedWorkbooks) {
  XlsxTable notZip;
  EXPECT_FALSE(notZip.open("Kunde;PLZ\n"));
  Parts noSheet = customerBook();
  noSheet.pop_back();
  XlsxTable missing;
  EXPECT_FALSE(missing.open(zipOf(noSheet))) << "the first sheet is not there";
  // A sheet cut off in its second row: the first row is read, then the damage is told.
  Parts cut = customerBook();
  cut.back().second =
      "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>PLZ</t></is></c>"
      "</row><row><c><v>1067</v></c></row><row><c><v>2";
  XlsxTable damaged;
  ASSERT_TRUE(damaged.open(zipOf(cut)));
  std::vector<std::string> cells;
  EXPECT_TRUE(damaged.next(cells));
  EXPECT_EQ(cells, std::vector<std::string>{"1067"});
  EXPECT_FALSE(damaged.next(cells));
  EXPECT_TRUE(damaged.readFailed());
  // Entities are the way to blow a small part up: a document type is refused.
  Parts entities = customerBook();
  entities.back().second =
      "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">]><worksheet><sheetData><row><c "
      "t=\"inlineStr\"><is><t>&a;</t></is></c></row></sheetData></worksheet>";
  XlsxTable doctype;
  EXPECT_FALSE(doctype.open(zipOf(entities)));
}

// Through the DBF reader's operations, as "DBF-Datei anzeigen" reads them: names in the
// program's code page, each field's text by name, all fields of a record as UTF-8.
TEST(SheetThroughDbfReader, FieldsByNameAndRecordsInOrder) {
  TempDir dir;
  const fs::path csv = dir.path() / "KUNDEN.CSV";
  writeFile(csv,
            "Kunde;Stra\xDF"
            "e;PLZ\r\n\"M\xFCller; S\xF6hne\";Hauptstr. 5;1067\r\nMeier\r\n");
  const int f = freeDbfFileNumber();
  ASSERT_EQ(OpenDBF(f, csv.string(), 3, 4), 0);
  std::string name;
  char type = 0;
  int length = 0, decimals = 0;
  ASSERT_EQ(FieldInfoDBF(f, 2, name, type, length, decimals), 0);
  EXPECT_EQ(name,
            "Stra\xE1"
            "e");  // ß in code page 437
  EXPECT_EQ(type, 'C');
  std::string record, text;
  std::vector<std::string> fields;
  ASSERT_EQ(ReadRecordDBF(f, 1, record), 0);
  ASSERT_EQ(FieldTextDBF(f, 0, "PLZ", record, text), 0);
  EXPECT_EQ(text, "1067");
  ASSERT_EQ(RecordFieldsDBF(f, record, fields), 0);
  EXPECT_EQ(fields, (std::vector<std::string>{"Müller; Söhne", "Hauptstr. 5", "1067"}));
  ASSERT_EQ(ReadRecordDBF(f, 2, record), 0);
  ASSERT_EQ(FieldTextDBF(f, 0, "PLZ", record, text), 0);
  EXPECT_EQ(text, "") << "a short row's missing cells are empty";
  EXPECT_EQ(ReadRecordDBF(f, 3, record), kDbfNoRecord);
  ASSERT_EQ(ReadRecordDBF(f, 1, record), 0) << "back to the start";
  EXPECT_EQ(CloseDBF(f, 0), 0);
  writeFile(dir.path() / "LEER.XLSX", "PK\x03\x04 not a workbook");
  EXPECT_EQ(OpenDBF(f, (dir.path() / "LEER.XLSX").string(), 3, 4), kDbfNotDbase);
}

}  // namespace
}  // namespace vemo
