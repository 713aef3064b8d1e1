// The tables, columns and indexes of "C1.MDB" and "VEMO3HLP.MDB".
#include "data/schema.h"

#include <array>
#include <cctype>

namespace vemo {

namespace {

// The order is a contract with bindRecord and readRecord, which address columns by position:
// ORT_KEY is bound as parameter 9, after F8, and is left out when rows are read.
constexpr std::array kPlaceColumns = {
    ColumnDef{"F1", ColumnType::Text, 6},
    ColumnDef{"F2", ColumnType::Text, 20},
    ColumnDef{"F3", ColumnType::Fixed, 0},
    ColumnDef{"F4", ColumnType::Fixed, 0},
    ColumnDef{"F5", ColumnType::Int16, 0},
    ColumnDef{"F6", ColumnType::Int16, 0},
    ColumnDef{"F7", ColumnType::Text, 10},
    ColumnDef{"F8", ColumnType::Text, 10},
    ColumnDef{"ORT_KEY", ColumnType::FoldedKey, kPlaceNameKeyWidth},
};
// Each seekWidth must equal the stored width of its key column, since a seek pads its key to that
// width: "1234" is sought in F1 as "1234" plus two blanks.
constexpr std::array kPlaceIndexes = {
    IndexDef{"PLZ", {"F1", nullptr}, 1, ColumnType::Text, 6},
    IndexDef{"ORT", {"ORT_KEY", nullptr}, 1, ColumnType::FoldedKey, kPlaceNameKeyWidth},
    IndexDef{"BREITE", {"F4", nullptr}, 1, ColumnType::Fixed, 0},
};

constexpr std::array kMapPointColumns = {
    ColumnDef{"LAENGE", ColumnType::Fixed, 0},
    ColumnDef{"BREITE", ColumnType::Fixed, 0},
    ColumnDef{"TYP", ColumnType::Text, 1},
};

constexpr std::array kHelpColumns = {
    ColumnDef{"THEMA", ColumnType::Text, 30},
    ColumnDef{"ZEILE", ColumnType::Int16, 0},
    ColumnDef{"HELPMSG", ColumnType::Text, 60},
    ColumnDef{"THEMA_KEY", ColumnType::FoldedKey, kHelpTopicKeyWidth},
};
// Seeks compare THEMA_KEY alone; ZEILE as second key puts the rows of one topic in line order.
constexpr std::array kHelpIndexes = {
    IndexDef{"MThema", {"THEMA_KEY", "ZEILE"}, 2, ColumnType::FoldedKey, kHelpTopicKeyWidth},
};

// The table store keys its cached statements by the addresses of these entries, so they must stay
// in place while a store exists.
const std::array<TableDef, 5> kTables = {
    TableDef{"DORTE", Layout::Place, kPlaceColumns, kPlaceIndexes},
    TableDef{kLandTable, Layout::MapPoint, kMapPointColumns, {}},
    TableDef{kRiverTable, Layout::MapPoint, kMapPointColumns, {}},
    TableDef{kRoadTable, Layout::MapPoint, kMapPointColumns, {}},
    TableDef{"HelpText", Layout::HelpLine, kHelpColumns, kHelpIndexes},
};

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because toupper is undefined for negative char values, which bytes above
    // 127 can be.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// BLOB values compare byte by byte without a collation, so blank-padded keys sort by their raw
// bytes.
const char* sqlType(ColumnType type) {
  switch (type) {
    case ColumnType::Text:
    case ColumnType::FoldedKey:
      return "BLOB";
    case ColumnType::Fixed:
    case ColumnType::Int16:
      return "INTEGER";
  }
  return "BLOB";
}

}  // namespace

const TableDef* findTable(std::string_view name) {
  for (const TableDef& t : kTables)
    if (sameNameIgnoringCase(t.name, name)) return &t;
  return nullptr;
}

const IndexDef* findIndex(const TableDef& table, std::string_view name) {
  for (const IndexDef& i : table.indexes)
    if (sameNameIgnoringCase(i.name, name)) return &i;
  return nullptr;
}

// For DLand this gives CREATE TABLE "DLand" (LAENGE INTEGER, BREITE INTEGER, TYP BLOB); and no
// index. Column names go in unquoted, so they must be plain identifiers.
std::string createTableSql(const TableDef& table) {
  std::string sql = "CREATE TABLE \"" + std::string(table.name) + "\" (";
  for (size_t i = 0; i < table.columns.size(); ++i) {
    if (i) sql += ", ";
    sql += std::string(table.columns[i].name) + " " + sqlType(table.columns[i].type);
  }
  sql += ");\n";
  // SQLite keeps index names unique across a database file, so tables created together cannot
  // share one.
  for (const IndexDef& index : table.indexes) {
    sql += "CREATE INDEX \"" + std::string(index.name) + "\" ON \"" + table.name + "\" (";
    // Stops at keyCount because an unused second slot is nullptr, which must not be appended to a
    // string.
    for (int k = 0; k < index.keyCount; ++k) {
      if (k) sql += ", ";
      sql += index.keyColumns[k];
    }
    sql += ");\n";
  }
  return sql;
}

}  // namespace vemo
