// The tables, columns and indexes of the database files, written down once: the table
// store builds every SQL statement from these lists, so that no table, column or index
// name ever comes from input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/tablestore.h"

namespace vemo {

// The base-map layer tables of "C1.MDB".
inline constexpr char kLandTable[] = "DLand";
inline constexpr char kRiverTable[] = "DRiver";
inline constexpr char kRoadTable[] = "DRoad";

// The widths of the folded name keys: a place name's (ORT_KEY) and a help topic's
// (THEMA_KEY).
inline constexpr int kPlaceNameKeyWidth = 40;
inline constexpr int kHelpTopicKeyWidth = 60;

enum class ColumnType {
  Text,      // fixed-length, blank-padded code page 437 bytes, stored as a BLOB
  Fixed,     // INTEGER holding the value x 10000
  Int16,     // INTEGER in the 16-bit range
  FoldedKey  // hidden BLOB: the folded form of another text column, for name indexes
};

struct ColumnDef {
  const char* name;
  ColumnType type;
  int length;  // bytes of a Text or FoldedKey column
};

// An index orders by its key columns, then by rowid (equal keys keep insertion order).
// Seeks compare the first key column only.
struct IndexDef {
  const char* name;
  const char* keyColumns[2];
  int keyCount;
  ColumnType seekType;  // Text: key padded to seekWidth; FoldedKey: folded, then padded
  int seekWidth;
};

struct TableDef {
  const char* name;
  Layout layout;
  std::span<const ColumnDef> columns;  // in record order; a FoldedKey column comes last
  std::span<const IndexDef> indexes;
};

// The known table of that name, matched without regard to letter case, or nullptr.
const TableDef* findTable(std::string_view name);
// The index of that name on the table (case ignored), or nullptr.
const IndexDef* findIndex(const TableDef& table, std::string_view name);
// The SQL that creates the table and its indexes.
std::string createTableSql(const TableDef& table);

}  // namespace vemo
