// Speed of the list imports on the bundled "C1.MDB" (skipped when it has not been built),
// with generated address lists ("Müller GmbH;Hauptstr. 5;01067;Dresden", codes drawn from
// the table, 2 % codes that do not exist, 1 % with the leading zero dropped), "Statistik"
// on and the counters of an earlier import in every row, so that the pass at the end
// changes nearly every row:
//   * the ASCII import of 10,000, 1,000,000 and 10,000,000 lines and the DBF import of
//     1,000,000 records, each against its floor in the same iteration: "floor_ratio" is
//     import / floor (see importFloor below);
//   * the ASCII import of 1,000,000 lines against the same join in mawk
//     (mawk -F';' 'NR==FNR{a[$1];next} ($3 in a){c[$3]++}' codes list), timed in the same
//     run: the counter "ratio" is import / mawk;
//   * the DBF import of the same list as a dBASE table, against dbfdump of it to
//     /dev/null: "ratio" is import / dbfdump;
//   * the peak resident size of the whole program (vemo-script) during the ASCII import.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <shapefil.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "customer_lines.h"
#include "data/tablestore.h"
#include "lists/asciilist.h"
#include "lists/dbflist.h"
#include "platform/headless_display.h"
#include "platform/viewport.h"
#include "state/settings.h"
#include "state/state.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kLines = 1000000;

// The scratch directory: a copy of the place table, the list as text and as a table,
// and the table's codes for awk. Built once.
struct ListData {
  fs::path dir;
  bool ok = false;
  ListData() {
    const fs::path source = VEMO_RUN_DIR "/C1.MDB";
    if (!fs::exists(source)) return;
    dir = fs::temp_directory_path() / ("vemo_lists_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(source, dir / "C1.MDB");
    std::vector<std::string> codes, zeroCodes;
    {
      TableStore t;
      open(t, (dir / "C1.MDB").string(), "DORTE", Layout::Place, 1);
      std::set<std::string> seen;
      PlaceRecord r;
      for (moveFirst(t, 1); !eof(t, 1); moveNext(t, 1)) {
        retrieve(t, 1, r);
        seen.insert(trimmedText(r.F1));
      }
      codes.assign(seen.begin(), seen.end());
      for (const std::string& c : codes)
        if (c[0] == '0') zeroCodes.push_back(c);
      std::ofstream out(dir / "codes.lst");
      for (const std::string& c : codes) out << c << '\n';
    }
    bench::CustomerLines lines(codes, zeroCodes);
    std::ofstream text(dir / "liste.txt", std::ios::binary);
    DBFHandle dbf = DBFCreate((dir / "liste.dbf").string().c_str());
    DBFAddField(dbf, "NAME", FTString, 20, 0);
    DBFAddField(dbf, "STRASSE", FTString, 24, 0);
    DBFAddField(dbf, "PLZ", FTString, 5, 0);
    DBFAddField(dbf, "ORT", FTString, 20, 0);
    std::string line;
    for (int i = 0; i < static_cast<int>(kLines); ++i) {
      const bench::CustomerLine row = lines.next();
      line = row.text();
      text << line;
      DBFWriteStringAttribute(dbf, i, 0, row.name.c_str());
      DBFWriteStringAttribute(dbf, i, 1, row.street.c_str());
      DBFWriteStringAttribute(dbf, i, 2, row.code.c_str());
      DBFWriteStringAttribute(dbf, i, 3, row.town.c_str());
    }
    DBFClose(dbf);
    ok = true;
  }
  ~ListData() {
    if (ok) fs::remove_all(dir);
  }

  // A directory with its own copy of the place table and a text list of `lines` lines:
  // the first lines of the list above, or that list repeated. Made once.
  fs::path textListDir(int64_t lines) const {
    if (lines == kLines) return dir;
    const fs::path d = dir / ("lines" + std::to_string(lines));
    if (fs::exists(d / "liste.txt")) return d;
    fs::create_directories(d);
    fs::copy_file(dir / "C1.MDB", d / "C1.MDB", fs::copy_options::overwrite_existing);
    std::ifstream in(dir / "liste.txt", std::ios::binary);
    std::ofstream out(d / "liste.txt", std::ios::binary);
    if (lines < kLines) {
      std::string line;  // with its CR
      for (int64_t i = 0; i < lines && std::getline(in, line); ++i) out << line << '\n';
    } else {
      const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (int64_t i = 0; i < lines / kLines; ++i) out << all;
    }
    return d;
  }
};

ListData& listData() {
  static ListData data;
  return data;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The processor time of this thread (its system time included): the list part of the
// dBASE floor and the plain read are compared by it, so that the time other programs
// take of a busy machine's core counts for neither.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double timeCommand(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return seconds(start);
}

// A plain SQLite connection to a scratch copy of the place table, for the floors and for
// setting and reading the counters around the runs.
struct RawDb {
  sqlite3* db = nullptr;
  explicit RawDb(const fs::path& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("cannot open " + path.string());
  }
  ~RawDb() { sqlite3_close(db); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  void exec(const char* sql) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  sqlite3_stmt* prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    return stmt;
  }
};

// The counters of an earlier import in every row, as the runs find them.
void setEarlierCounters(const fs::path& db) {
  RawDb(db).exec("UPDATE DORTE SET F7 = CAST(' 1        ' AS BLOB)");
}

// Every row's counter in stored order: what an import leaves in the table.
std::string counters(const fs::path& db) {
  RawDb raw(db);
  sqlite3_stmt* stmt = raw.prepare("SELECT F7 FROM DORTE ORDER BY rowid");
  std::string all;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    all.append(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    all.push_back('|');
  }
  sqlite3_finalize(stmt);
  return all;
}

MapView benchView() {
  MapView v;
  v.west = 5.7f, v.north = 55.3f, v.east = 15.5f, v.south = 47.0f;
  recentre(v);
  return v;
}

ProgramSettings benchSettings() {
  ProgramSettings s = defaultSettings();
  s.countHits = 1;
  return s;
}

// The program state of the map screen on the scratch copy, with the list command's keys.
struct ImportRig {
  Platform platform;
  HeadlessDisplay display;
  std::unique_ptr<ProgramState> st;
  explicit ImportRig(const std::string& script) : display(script) {
    platform.display = &display;
    display.attach(platform.screen, platform.text);
    st = std::make_unique<ProgramState>(platform);
    setupWindowKit(st->kit, platform);
    st->settings = benchSettings();
    st->view = benchView();
    applyMapView(platform.screen, st->view, 2);
    int h = kNearbyWindow;
    openWindow(st->kit, 46, 7, 80, 29, 2, 0x70, "in der Gegend sind auch:", h);
    h = kPlaceInfoWindow;
    openWindow(st->kit, 46, 2, 80, 6, 2, 0x73, "", h);
    open(st->tables, "C1.MDB", "DORTE", Layout::Place, kPlaceTable);
    setIndex(st->tables, kPlaceTable, "PLZ");
    moveFirst(st->tables, kPlaceTable);
    retrieve(st->tables, kPlaceTable, st->placeRecord);
  }
};

constexpr const char* kAsciiKeys = "key Alt+D\nkey Enter\nkey Enter\nkey Enter\n";
constexpr const char* kDbfKeys =
    "key Alt+D\nkey Enter\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n";

void importAgainst(benchmark::State& state, void (*command)(ProgramState&), const std::string& keys,
                   const std::string& reference) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(data.dir);
  double imports = 0, references = 0;
  for (auto _ : state) {
    setEarlierCounters(data.dir / "C1.MDB");
    ImportRig rig(keys);
    const auto start = std::chrono::steady_clock::now();
    command(*rig.st);
    const double took = seconds(start);
    state.SetIterationTime(took);
    imports += took;
    references += timeCommand(reference);
  }
  fs::current_path(previous);
  state.counters["reference_s"] = references / static_cast<double>(state.iterations());
  state.counters["ratio"] = imports / references;
}

void BM_AsciiImportAgainstAwk(benchmark::State& state) {
  importAgainst(state, importAsciiList, kAsciiKeys,
                "mawk -F';' 'NR==FNR{a[$1];next} ($3 in a){c[$3]++}' codes.lst liste.txt");
}
BENCHMARK(BM_AsciiImportAgainstAwk)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DbfImportAgainstDbfdump(benchmark::State& state) {
  importAgainst(state, importDbfList, kDbfKeys, "dbfdump liste.dbf > /dev/null");
}
BENCHMARK(BM_DbfImportAgainstDbfdump)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- The floors ----
//
// A list import's floor is a plain loop doing its work with its result: the columns of
// the place table it uses read with one statement, the list read in 1 MiB blocks and
// cut, each field trimmed and looked up in a hash table of the codes, the marker of each
// place hit drawn once with the same routines, and the counters that change written with
// one prepared statement in one transaction. The benchmark checks that the floor leaves
// the very counters and map the command leaves.

double drawSeconds = 0;
struct FloorPlace {
  int64_t rowid = 0, lon = 0, lat = 0;
  int highlight = 0, size = 0;
  std::array<char, 10> counter{};
};

class ImportFloor {
 public:
  ImportFloor(const RawDb& raw, const ProgramSettings& settings, Screen& screen)
      : raw_(raw), settings_(settings), screen_(screen) {}

  void readPlaces() {
    sqlite3_stmt* stmt =
        raw_.prepare("SELECT rowid, F1, F3, F4, F5, F6, F7 FROM DORTE ORDER BY rowid");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      FloorPlace p;
      p.rowid = sqlite3_column_int64(stmt, 0);
      char code[6];
      std::memset(code, ' ', sizeof code);
      std::memcpy(code, sqlite3_column_blob(stmt, 1),
                  std::min<size_t>(6, static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
      p.lon = sqlite3_column_int64(stmt, 2);
      p.lat = sqlite3_column_int64(stmt, 3);
      p.highlight = sqlite3_column_int(stmt, 4);
      p.size = sqlite3_column_int(stmt, 5);
      p.counter.fill(' ');
      std::memcpy(p.counter.data(), sqlite3_column_blob(stmt, 6),
                  std::min<size_t>(10, static_cast<size_t>(sqlite3_column_bytes(stmt, 6))));
      size_t length = 6;
      while (length > 0 && code[length - 1] == ' ') --length;
      lengths_[length] = true;
      if (length == 5 && std::all_of(code, code + 5, [](char c) { return c >= '0' && c <= '9'; }))
        leadingZero_ = true;
      places_.push_back(p);
      codes_.emplace_back(keyOf(code), static_cast<int>(places_.size() - 1));
    }
    sqlite3_finalize(stmt);
    hits_.assign(places_.size() + 1, 0);
    hits_.back() = 1;  // the spare row of fields that hit nothing never has a first hit
    lengths_[0] = false;
    lengths_[4] = lengths_[6] = true;
    const size_t size = std::bit_ceil(places_.size() * 2 + 16);
    keys_.assign(size, 0);
    rows_.assign(size, -1);
    for (const auto& [key, row] : codes_) {
      size_t slot = slotOf(key);
      while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & (size - 1);
      if (keys_[slot] == 0) keys_[slot] = key, rows_[slot] = row;  // the first row of a code
    }
  }

  // One field of the list.
  void match(const char* text, size_t length) {
    while (length > 0 && *text == ' ') ++text, --length;
    while (length > 0 && text[length - 1] == ' ') --length;
    if (length == 0 || length > 6 || !lengths_[length]) return;
    char code[6];
    std::memcpy(code, text, length);
    for (int s = 0; s <= settings_.roundPlz && s <= static_cast<int>(length); ++s) {
      int row = positioned(code, length);
      if (row < 0 && leadingZero_ && length == 4 &&
          std::all_of(code, code + 4, [](char c) { return c >= '0' && c <= '9'; })) {
        char padded[5] = {'0', code[0], code[1], code[2], code[3]};
        row = positioned(padded, 5);
      }
      if (row >= 0) {
        hit(row, s > 0);
        return;
      }
      const size_t replaced = std::min(static_cast<size_t>(s) + 1, length);
      std::memset(code + length - replaced, '0', replaced);
    }
  }

  void readText(const fs::path& file, std::string_view delimiters) {
    bool ends[256] = {};
    for (char c : delimiters) ends[static_cast<unsigned char>(c)] = true;
    ends[static_cast<unsigned char>('\r')] = ends[static_cast<unsigned char>('\n')] = true;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::vector<char> block(kBlock);
    size_t kept = 0;  // the start of a field that the last block cut
    for (;;) {
      const size_t got = std::fread(block.data() + kept, 1, block.size() - kept, f);
      const char* p = block.data();
      const char* end = p + kept + got;
      const char* field = p;
      for (const char* c = p; c < end; ++c)
        if (ends[static_cast<unsigned char>(*c)]) {
          match(field, static_cast<size_t>(c - field));
          field = c + 1;
        }
      kept = static_cast<size_t>(end - field);
      if (got == 0 || kept == block.size()) {
        match(field, kept);
        break;
      }
      std::memmove(block.data(), field, kept);
    }
    std::fclose(f);
  }

  // The dBASE table read as plainly as it can be: its records in blocks of whole records
  // by pread(2), each record's field taken at its fixed offset. A field of five digits is
  // counted by its number, in a table of the 100,000 numbers (8 bits each, so that it
  // stays in the nearer caches beside the records), whose counts go to their codes' first
  // rows with a position at the end; any other field is trimmed and looked up in a flat
  // open-addressing table of the codes (a code's six bytes, its row and whether the row
  // has a position in one 64-bit slot), a 4-digit field also with its leading zero, and
  // counted on its row. A field that hits no row goes to a spare row whose count never
  // starts from 0, so that counting is one increment a record and a branch only at a
  // first hit. With rounding on, every field goes through match. The markers are drawn
  // after the records are read, in the order of the places' first hits (the pixels
  // drawing at each first hit gives). Not inlined, as the plain read below: both loops
  // are compiled on their own, their variables in registers rather than spilled by the
  // benchmark function around them.
  [[gnu::noinline]] void readDbf(const fs::path& file, std::string_view fieldName) {
    const auto spare = static_cast<uint16_t>(places_.size());
    firstHits_.clear();
    if (settings_.roundPlz > 0) {
      scanDbf(file, fieldName,
              [this](const char* records, size_t count, size_t recordLength, size_t offset,
                     size_t width) {
                for (size_t i = 0; i < count; ++i, records += recordLength)
                  if (*records != '*') match(records + offset, width);
              });
      return;
    }
    numberHits_.assign(kFiveDigitNumbers, 0);
    numberWraps_.assign(kFiveDigitNumbers, 0);
    numberSeen_.assign(kFiveDigitNumbers, false);
    scanDbf(
        file, fieldName,
        [&](const char* records, size_t count, size_t recordLength, size_t offset, size_t width) {
          uint8_t* byNumber = numberHits_.data();
          for (size_t i = 0; i < count; ++i, records += recordLength) {
            if (*records == '*') continue;
            const char* field = records + offset;
            uint64_t bytes;
            std::memcpy(&bytes, field, 8);  // the block has 8 bytes to spare at its end
            const uint64_t d = bytes - 0x3030303030ull;
            if (width == 5 && ((d | (bytes + 0x4646464646ull)) & 0x8080808080ull) == 0) [[likely]] {
              const size_t number = (d & 0xFF) * 10000 + (d >> 8 & 0xFF) * 1000 +
                                    (d >> 16 & 0xFF) * 100 + (d >> 24 & 0xFF) * 10 +
                                    (d >> 32 & 0xFF);
              if (byNumber[number]++ == 0) [[unlikely]]
                numberFromZero(number);
            } else {
              const uint16_t row = rowOfField(field, width, spare);
              exact_ += row != spare;
              if (hits_[row]++ == 0) firstHits_.push_back(kFirstHitOfRow + row);
            }
          }
        });
    for (size_t number = 0; number < kFiveDigitNumbers; ++number) {
      const uint16_t row = fiveDigits_[number];
      if (row == spare || !numberSeen_[number]) continue;
      // Each wrap was seen at the hit after it; a count of 0 has just gone round.
      const uint8_t count = numberHits_[number];
      const uint64_t hits = (uint64_t{numberWraps_[number]} + (count == 0 ? 1 : 0)) * 256 + count;
      hits_[row] += static_cast<uint32_t>(hits);
      exact_ += hits;
    }
  }

  // A number's count was 0 before a hit: its first hit, or it went round at the hit before.
  [[gnu::noinline]] void numberFromZero(size_t number) {
    if (numberSeen_[number])
      ++numberWraps_[number];
    else
      numberSeen_[number] = true, firstHits_.push_back(static_cast<int>(number));
  }

  // The markers of the places in the order of their first hits.
  void drawDbfMarkers() {
    const auto t0 = std::chrono::steady_clock::now();
    const auto spare = static_cast<uint16_t>(places_.size());
    std::vector<bool> drawn(places_.size());
    for (const int first : firstHits_) {
      const size_t row = first < kFirstHitOfRow ? fiveDigits_[static_cast<size_t>(first)]
                                                : static_cast<size_t>(first - kFirstHitOfRow);
      if (row == spare || drawn[row]) continue;
      drawn[row] = true;
      drawMarker(places_[row]);
    }
    drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  // A plain block read of the same table taking each record's field at its offset (its
  // first eight bytes at most, summed): what reading the table costs at the least.
  [[gnu::noinline]] uint64_t plainDbfRead(const fs::path& file, std::string_view fieldName) {
    uint64_t sum = 0;
    scanDbf(file, fieldName,
            [&sum](const char* records, size_t count, size_t recordLength, size_t offset,
                   size_t width) {
              for (size_t i = 0; i < count; ++i, records += recordLength) {
                if (*records == '*') continue;
                uint64_t bytes;
                std::memcpy(&bytes, records + offset, 8);
                sum += width >= 8 ? bytes : bytes & (~uint64_t{0} >> (64 - 8 * width));
              }
            });
    return sum;
  }

  // The lookup tables of the dBASE scan, made with the place table as the command makes
  // its code table.
  void buildFlatTables() {
    if (places_.size() > 0x7FFF) throw std::runtime_error("too many places for the flat table");
    const auto distinct = static_cast<size_t>(
        std::count_if(keys_.begin(), keys_.end(), [](uint64_t k) { return k != 0; }));
    const size_t size = std::bit_ceil(distinct * 2 + 16);
    flatShift_ = 64 - std::countr_zero(size);
    flat_.assign(size, 0);
    fiveDigits_.assign(kFiveDigitNumbers, static_cast<uint16_t>(places_.size()));
    for (const auto& [key, row] : codes_) {
      const uint64_t code = key & kCodeBits;
      size_t slot = flatSlotOf(code);
      while (flat_[slot] != 0 && (flat_[slot] & kCodeBits) != code) slot = (slot + 1) & (size - 1);
      if (flat_[slot] != 0) continue;  // the first row of a code
      const bool positioned = places_[static_cast<size_t>(row)].lat != 0;
      flat_[slot] = code | uint64_t(row) << 48 | (positioned ? kPositioned : 0);
      char text[6];
      std::memcpy(text, &code, 6);
      if (positioned && text[5] == ' ' &&
          std::all_of(text, text + 5, [](char c) { return c >= '0' && c <= '9'; }))
        fiveDigits_[static_cast<size_t>(std::stoi(std::string(text, 5)))] =
            static_cast<uint16_t>(row);
    }
  }

  // Every row's hits, in stored order.
  std::vector<uint64_t> hits() const { return {hits_.begin(), hits_.end() - 1}; }

  void writeCounters() {
    raw_.exec("BEGIN");
    sqlite3_stmt* stmt = raw_.prepare("UPDATE DORTE SET F7 = ?1 WHERE rowid = ?2");
    for (const FloorPlace& p : places_) {
      std::array<char, 10> counter;
      counter.fill(' ');
      const uint64_t hits = hits_[static_cast<size_t>(&p - places_.data())];
      if (hits > 0) {
        const std::string text = " " + std::to_string(hits);
        std::memcpy(counter.data(), text.data(), std::min<size_t>(text.size(), 10));
      }
      if (counter == p.counter) continue;
      sqlite3_bind_blob(stmt, 1, counter.data(), 10, SQLITE_STATIC);
      sqlite3_bind_int64(stmt, 2, p.rowid);
      if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error("update");
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    raw_.exec("COMMIT");
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  // The table is read in blocks that stay in the second-level cache beside the table of
  // codes and the counters, so that reading a block does not push those out.
  static constexpr size_t kDbfBlock = 128 << 10;
  static constexpr size_t kFiveDigitNumbers = 100000;
  static constexpr int kFirstHitOfRow = 100000;
  static constexpr uint64_t kCodeBits = (uint64_t{1} << 48) - 1;
  static constexpr uint64_t kBlanks = 0x202020202020;
  static constexpr uint64_t kPositioned = uint64_t{1} << 63;

  // The table in blocks of whole records: `block` gets each block's records (the deletion
  // mark first), their count and length, and the field's offset and width in a record.
  template <typename F>
  static void scanDbf(const fs::path& file, std::string_view fieldName, F&& block) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + file.string());
    unsigned char head[32];
    if (::pread(fd, head, sizeof head, 0) != sizeof head) throw std::runtime_error("dbf header");
    const uint32_t records = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 |
                             uint32_t(head[7]) << 24;
    const size_t headerLength = size_t(head[8]) | size_t(head[9]) << 8,
                 recordLength = size_t(head[10]) | size_t(head[11]) << 8;
    std::vector<unsigned char> header(headerLength);
    if (::pread(fd, header.data(), headerLength, 0) != static_cast<ssize_t>(headerLength))
      throw std::runtime_error("dbf fields");
    size_t offset = 1, width = 0;
    for (size_t d = 32; d + 32 <= headerLength && header[d] != 0x0D; d += 32) {
      if (fieldName == reinterpret_cast<const char*>(&header[d])) {
        width = header[d + 16];
        break;
      }
      offset += header[d + 16];
    }
    std::vector<char> data(kDbfBlock / recordLength * recordLength + 8);
    const size_t perBlock = (data.size() - 8) / recordLength;
    off_t at = static_cast<off_t>(headerLength);
    for (uint32_t left = records; left > 0;) {
      const size_t count = std::min<size_t>(left, perBlock);
      const size_t want = count * recordLength;
      if (::pread(fd, data.data(), want, at) != static_cast<ssize_t>(want))
        throw std::runtime_error("dbf records");
      block(static_cast<const char*>(data.data()), count, recordLength, offset, width);
      left -= static_cast<uint32_t>(count);
      at += static_cast<off_t>(want);
    }
    ::close(fd);
  }

  size_t flatSlotOf(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> flatShift_);
  }
  // The slot of a code in the flat table, 0 when no row has it.
  uint64_t flatEntry(uint64_t code) const {
    for (size_t slot = flatSlotOf(code);; slot = (slot + 1) & (flat_.size() - 1)) {
      const uint64_t entry = flat_[slot];
      if ((entry & kCodeBits) == code || entry == 0) return entry;
    }
  }
  static uint64_t keyOf(const char* code6) {
    uint64_t k = 0;
    std::memcpy(&k, code6, 6);
    return k | uint64_t{1} << 56;
  }
  size_t slotOf(uint64_t key) const {
    return (key * 0x9E3779B97F4A7C15ull >> 40) & (keys_.size() - 1);
  }
  // The first row of the code when it has a position, else -1.
  int positioned(const char* text, size_t length) const {
    char code[6];
    std::memset(code, ' ', sizeof code);
    std::memcpy(code, text, length);
    const uint64_t key = keyOf(code);
    for (size_t slot = slotOf(key); keys_[slot] != 0; slot = (slot + 1) & (keys_.size() - 1))
      if (keys_[slot] == key)
        return places_[static_cast<size_t>(rows_[slot])].lat != 0 ? rows_[slot] : -1;
    return -1;
  }
  void hit(int row, bool rounded) {
    (rounded ? rounded_ : exact_) += 1;
    if (hits_[static_cast<size_t>(row)]++ > 0) return;
    const auto t0 = std::chrono::steady_clock::now();
    drawMarker(places_[static_cast<size_t>(row)]);
    drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  void drawMarker(const FloorPlace& p) {
    const auto colour = static_cast<uint8_t>(
        (p.highlight != 0 ? settings_.colourFilePlacesHighlighted : settings_.colourFilePlaces) &
        0x0F);
    const float lon = fixedToSingle(p.lon), lat = fixedToSingle(p.lat);
    worldCircle(screen_, lon, lat, static_cast<float>(p.size) / 90.0f, colour);
    worldPaint(screen_, lon, lat, colour, colour);
  }
  // The row a dBASE field other than five digits hits, `spare` when none. Out of line:
  // few fields of a German list come here.
  [[gnu::noinline]] uint16_t rowOfField(const char* field, size_t width, uint16_t spare) const {
    const char* b = field;
    const char* e = field + width;
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    const auto length = static_cast<size_t>(e - b);
    if (length == 0 || length > 6 || !lengths_[length]) return spare;
    uint64_t bytes;
    std::memcpy(&bytes, b, 8);  // the block has 8 bytes to spare at its end
    const uint64_t kept = ~uint64_t{0} >> (64 - 8 * length);
    uint64_t entry = flatEntry(((bytes & kept) | (kBlanks & ~kept)) & kCodeBits);
    if (!(entry & kPositioned) && length == 4 && leadingZero_ &&
        std::all_of(b, e, [](char c) { return c >= '0' && c <= '9'; }))
      entry = flatEntry(((bytes & kept) << 8 | '0' | kBlanks << 40) & kCodeBits);
    return entry & kPositioned ? static_cast<uint16_t>(entry >> 48 & 0x7FFF) : spare;
  }

  const RawDb& raw_;
  const ProgramSettings& settings_;
  Screen& screen_;
  std::vector<FloorPlace> places_;
  // The hits of each place, apart from the rows, so that a lookup touches only this and
  // the table of codes; then the spare row's.
  std::vector<uint32_t> hits_;
  // The first hits of the dBASE table's records in their order: a five-digit number, or
  // kFirstHitOfRow + the row of another field.
  std::vector<int> firstHits_;
  // The hits of each five-digit number in 8 bits, the times they went round, and whether
  // any came.
  std::vector<uint8_t> numberHits_;
  std::vector<uint32_t> numberWraps_;
  std::vector<bool> numberSeen_;
  std::vector<std::pair<uint64_t, int>> codes_;
  std::vector<uint64_t> keys_;
  std::vector<int> rows_;
  std::vector<uint64_t> flat_;
  std::vector<uint16_t> fiveDigits_;
  int flatShift_ = 64;
  bool lengths_[7] = {};
  bool leadingZero_ = false;
  uint64_t exact_ = 0, rounded_ = 0;
};

// The map viewport's pixels, where the markers are.
std::vector<uint8_t> mapPixels(const Screen& s) {
  std::vector<uint8_t> out;
  for (int y = s.view.top; y <= s.view.bottom; ++y)
    out.insert(out.end(), s.pixels.begin() + static_cast<long>(pixelIndex(s.view.left, y)),
               s.pixels.begin() + static_cast<long>(pixelIndex(s.view.right, y)) + 1);
  return out;
}

enum class ListKind { Text, Dbf };

// The table store's part of an import, timed apart: the place table read through it as
// the import reads it, and the counters of `hits` written through it as the import
// writes them.
struct StoreParts {
  double read = 0, write = 0;
};
StoreParts timeStoreParts(const std::vector<uint64_t>& hits) {
  StoreParts t;
  ImportRig rig("");
  ListImport run(*rig.st);
  auto start = std::chrono::steady_clock::now();
  beginImport(run);
  t.read = seconds(start);
  for (size_t i = 0; i < run.places.size() && i < hits.size(); ++i) run.places[i].hits = hits[i];
  start = std::chrono::steady_clock::now();
  writeHitCounters(run);
  t.write = seconds(start);
  return t;
}

// The command and its floor in turn, each from the same earlier counters; the iteration
// time is the command's. The floor's parts are timed apart (the place table read, the
// list, the counters written); for the dBASE table also a plain block read of it, and
// the table store's part of the command (see timeStoreParts).
void importAgainstFloor(benchmark::State& state, ListKind kind, const fs::path& dir) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  const fs::path db = dir / "C1.MDB";
  const ProgramSettings settings = benchSettings();
  double imports = 0, floors = 0, placesPart = 0, listPart = 0, writePart = 0, plainRead = 0;
  double importsCpu = 0, floorsCpu = 0, listCpu = 0, plainReadCpu = 0;
  StoreParts store;
  drawSeconds = 0;  // of this run's floors alone
  for (auto _ : state) {
    setEarlierCounters(db);
    std::vector<uint8_t> map;
    {
      ImportRig rig(kind == ListKind::Text ? kAsciiKeys : kDbfKeys);
      const auto start = std::chrono::steady_clock::now();
      const double startCpu = threadSeconds();
      (kind == ListKind::Text ? importAsciiList : importDbfList)(*rig.st);
      importsCpu += threadSeconds() - startCpu;
      const double took = seconds(start);
      state.SetIterationTime(took);
      imports += took;
      map = mapPixels(rig.platform.screen);
    }
    const std::string after = counters(db);
    setEarlierCounters(db);
    Screen screen;
    applyMapView(screen, benchView(), 2);
    std::vector<uint64_t> hits;
    {
      RawDb raw(db);
      const auto start = std::chrono::steady_clock::now();
      const double startCpu = threadSeconds();
      ImportFloor floor(raw, settings, screen);
      floor.readPlaces();
      if (kind == ListKind::Dbf) floor.buildFlatTables();
      const auto read = std::chrono::steady_clock::now();
      const double readCpu = threadSeconds();
      if (kind == ListKind::Text)
        floor.readText(dir / "liste.txt", std::string_view(settings.delimiterText.data(), 16));
      else
        floor.readDbf(dir / "liste.dbf", "PLZ");
      const auto scanned = std::chrono::steady_clock::now();
      listCpu += threadSeconds() - readCpu;
      if (kind == ListKind::Dbf) floor.drawDbfMarkers();
      const auto drawn = std::chrono::steady_clock::now();
      floor.writeCounters();
      floors += seconds(start);
      floorsCpu += threadSeconds() - startCpu;
      placesPart += std::chrono::duration<double>(read - start).count();
      listPart += std::chrono::duration<double>(scanned - read).count();
      writePart += seconds(drawn);
      if (kind == ListKind::Dbf) {
        const auto plain = std::chrono::steady_clock::now();
        const double plainCpu = threadSeconds();
        benchmark::DoNotOptimize(floor.plainDbfRead(dir / "liste.dbf", "PLZ"));
        plainRead += seconds(plain);
        plainReadCpu += threadSeconds() - plainCpu;
        hits = floor.hits();
      }
    }
    if (counters(db) != after) state.SkipWithError("the floor's counters differ");
    if (mapPixels(screen) != map) state.SkipWithError("the floor's map differs");
    if (kind == ListKind::Dbf) {
      setEarlierCounters(db);
      const StoreParts t = timeStoreParts(hits);
      store.read += t.read;
      store.write += t.write;
    }
  }
  fs::current_path(previous);
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floors / n * 1e3;
  state.counters["floor_ratio"] = imports / floors;
  state.counters["cpu_ratio"] = importsCpu / floorsCpu;
  state.counters["floor_places_ms"] = placesPart / n * 1e3;
  state.counters["floor_list_ms"] = listPart / n * 1e3;
  state.counters["floor_write_ms"] = writePart / n * 1e3;
  if (kind == ListKind::Dbf) {
    state.counters["plain_read_ms"] = plainRead / n * 1e3;
    state.counters["list_ratio"] = listCpu / plainReadCpu;
    state.counters["store_read_ms"] = store.read / n * 1e3;
    state.counters["store_write_ms"] = store.write / n * 1e3;
    state.counters["draw_ms"] = drawSeconds / n * 1e3;
  }
}

void BM_AsciiImportFloor(benchmark::State& state) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  importAgainstFloor(state, ListKind::Text, data.textListDir(state.range(0)));
}
BENCHMARK(BM_AsciiImportFloor)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiImportFloor)
    ->Arg(kLines)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiImportFloor)
    ->Arg(10 * kLines)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_DbfImportFloor(benchmark::State& state) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  importAgainstFloor(state, ListKind::Dbf, data.dir);
}
BENCHMARK(BM_DbfImportFloor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole program on the ASCII list: start-up, the command through the menus, "Ende".
void BM_PeakResidentSizeOfAsciiImport(benchmark::State& state) {
  ListData& data = listData();
  if (!data.ok) {
    state.SkipWithError("no bundled data in the run directory");
    return;
  }
  const fs::path run = data.dir / "program";
  fs::create_directories(run);
  for (const char* f : {"C1.MDB", "VEMO3HLP.MDB", "VEMO3.FNT"})
    fs::copy_file(fs::path(VEMO_RUN_DIR) / f, run / f, fs::copy_options::overwrite_existing);
  fs::remove(run / "liste.txt");
  fs::create_symlink(data.dir / "liste.txt", run / "liste.txt");
  ProgramSettings s = defaultSettings();
  s.countHits = 1;
  writeSettingsFile((run / "C1.PDT").string(), s);
  std::ofstream(run / "import.vs") << "key Enter\nexpect Haupt-Menü\nkey Tab\nkey Tab\nkey Enter\n"
                                      "expect Datei-Menü\nkey Enter\nexpect Orte zeigen\n"
                                      "key Alt+D\nkey Enter\nkey Enter\nexpect gefunden:\n"
                                      "key Enter\nkey Enter\nexpect Haupt-Menü\nkey Tab\nkey Tab\n"
                                      "key Tab\nkey Tab\nkey Enter\n";
  const std::string program = fs::canonical(fs::path(VEMO_RUN_DIR) / ".." / "vemo-script").string();
  long peakKb = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(run.c_str()) != 0) _exit(127);
      std::freopen("/dev/null", "w", stdout);
      execl(program.c_str(), program.c_str(), "import.vs", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    state.SetIterationTime(seconds(start));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakResidentSizeOfAsciiImport)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
