// Speed and memory of vemo-plz on the bundled "C1.MDB" (skipped when it or the tool has
// not been built), with a generated address list of 1,000,000 lines such as
// "Müller GmbH;Hauptstr. 5;01067;Dresden" (codes drawn from the table, 2 % codes that do
// not exist, 1 % with the leading zero dropped):
//   * vemo-plz writing the outcome CSV of the list to a file, against the same join in
//     mawk (the table's codes as a TSV file, then the list) and against a plain C++ loop
//     (1 MB blocks, each line cut at ";" and blanks, fields of 4 to 6 bytes looked up in
//     a std::unordered_map, rows gathered and written a megabyte at a time). All three
//     write the same CSV, byte for byte (checked), and are timed in the same run: the
//     counters "ratio_mawk" and "ratio_loop" are vemo-plz / mawk and vemo-plz / loop;
//   * the peak resident size of vemo-plz reading 10,000,000 lines (the list ten times)
//     from a pipe, its output to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "customer_lines.h"
#include "plz/addresslist.h"
#include "plz/output.h"

extern char** environ;

namespace vemo {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1000000;
constexpr int kRssCopies = 10;
constexpr useconds_t kSampleMicroseconds = 2000;

// The join in awk: codes.tsv (code, name, longitude, latitude of the first row of each
// code; latitude 0 for a place without position), then the list cut at ";" and blanks.
constexpr const char* kJoinAwk = R"AWK(
BEGIN { ORS = "\r\n"; print "record,field,text,outcome,plz,name,longitude,latitude" }
NR == FNR {
  split($0, c, "\t")
  if (c[4] == "0.0000") lost[c[1]] = "," c[1] "," c[2] ",,"
  else row[c[1]] = "," c[1] "," c[2] "," c[3] "," c[4]
  next
}
{
  sub(/\r$/, "")
  n = split($0, f, /[; ]/)
  hit = 0
  for (i = 1; i <= n; i++) {
    t = f[i]; k = length(t)
    if (k < 4 || k > 6) continue
    hit = 1
    if (t in row) { print FNR "," i "," t ",exact" row[t]; continue }
    z = "0" t
    if (k == 4 && t ~ /^[0-9]+$/ && z in row) { print FNR "," i "," t ",exact" row[z]; continue }
    if (t in lost) { print FNR "," i "," t ",no position" lost[t]; continue }
    if (t ~ /[A-Za-z\200-\377]/) { print FNR "," i "," t ",not a code,,,,"; continue }
    print FNR "," i "," t ",not found,,,,"
  }
  if (!hit) print FNR ",,,no code,,,,"
}
)AWK";

std::string utf8Of(std::string_view cp437) {
  std::string out;
  plz::appendListText(out, cp437);
  return out;
}

// The scratch directory: the place table, the list, the codes for awk. Built once.
struct PlzData {
  fs::path dir;
  plz::ListSettings settings;
  PlzTable table;
  bool ok = false;
  PlzData() {
    const fs::path source = VEMO_RUN_DIR "/C1.MDB";
    if (!fs::exists(source) || !fs::exists(VEMO_BINARY_DIR "/vemo-plz")) return;
    dir = fs::temp_directory_path() / ("vemo_plz_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(source, dir / "C1.MDB");
    settings = plz::listSettingsOf(defaultSettings());
    plz::loadPlaceTable((dir / "C1.MDB").string(), table);
    std::vector<std::string> codes, zeroCodes;
    std::ofstream tsv(dir / "codes.tsv", std::ios::binary);
    for (const PlaceRecord& r : table.rows) {
      const std::string code = trimmedText(r.F1);
      if (table.rows[static_cast<size_t>(table.codes.find(r.F1.data()))].rowId != r.rowId)
        continue;  // not the first row of its code
      codes.push_back(code);
      if (code[0] == '0') zeroCodes.push_back(code);
      tsv << code << '\t' << utf8Of(trimmedText(r.F2)) << '\t' << plz::fixedDegrees(r.F3) << '\t'
          << plz::fixedDegrees(r.F4) << '\n';
    }
    std::ofstream(dir / "join.awk") << kJoinAwk;
    bench::CustomerLines lines(codes, zeroCodes);
    std::ofstream text(dir / "liste.txt", std::ios::binary);
    for (int i = 0; i < kLines; ++i) text << lines.next().text();
    ok = true;
  }
  ~PlzData() {
    if (ok) fs::remove_all(dir);
  }
};

PlzData& plzData() {
  static PlzData data;
  return data;
}

// The processor time of this thread, its system time included: the floor's, to set
// against the tool's own user and system time, which other programs of a busy machine
// do not lengthen.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The peak resident size (KiB) of a running process so far: VmHWM of its own memory
// since it started its program, 0 when it has ended. (The rusage of a child counts the
// memory of the spawning process it started in, this benchmark's.)
long peakKiBOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

// Runs a program with its standard input and output on files (input may be -1: the
// parent's); returns its wall time and its peak resident size in KiB (sampled every few
// milliseconds up to its end), or a time < 0 when it failed.
struct ChildRun {
  double seconds = -1;
  long peakKiB = 0;
  double cpuSeconds = 0;  // its user and system time
};
ChildRun runChild(const std::vector<std::string>& argv, int in, const fs::path& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ChildRun result;
  if (rc != 0) return result;
  int status = 0;
  if (in >= 0) ::close(in);
  rusage usage{};
  while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    result.peakKiB = std::max(result.peakKiB, peakKiBOf(pid));
    ::usleep(kSampleMicroseconds);
  }
  const auto secondsOf = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  result.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) result.seconds = seconds(start);
  return result;
}

// The hash of the plain loop's map, looked up by string_view.
struct ViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
using CodeMap = std::unordered_map<std::string, std::string, ViewHash, std::equal_to<>>;

// The plain loop: the same rows as vemo-plz writes for this list and these settings.
void plainLoop(const PlzData& data, const fs::path& listPath, const fs::path& outPath) {
  CodeMap located, lost;
  for (const PlaceRecord& r : data.table.rows) {
    const std::string code = trimmedText(r.F1);
    if (located.count(code) || lost.count(code)) continue;
    const std::string columns = "," + code + "," + utf8Of(trimmedText(r.F2));
    if (r.F4 == 0)
      lost[code] = columns + ",,\r\n";
    else
      located[code] =
          columns + "," + plz::fixedDegrees(r.F3) + "," + plz::fixedDegrees(r.F4) + "\r\n";
  }
  const int in = ::open(listPath.c_str(), O_RDONLY);
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string rows = "record,field,text,outcome,plz,name,longitude,latitude\r\n";
  const auto number = [&](uint64_t n) {
    char digits[24];
    rows.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  };
  uint64_t record = 0;
  const auto cutLine = [&](std::string_view line) {
    ++record;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool hit = false;
    uint64_t field = 1;
    for (size_t start = 0; start <= line.size(); ++field) {
      size_t end = line.find_first_of("; ", start);
      if (end == std::string_view::npos) end = line.size();
      const std::string_view t = line.substr(start, end - start);
      start = end + 1;
      if (t.size() < 4 || t.size() > 6) continue;
      hit = true;
      number(record), rows += ',', number(field), rows += ',', rows += t;
      char zero[8] = "0";
      t.copy(zero + 1, t.size());
      auto it = located.find(t);
      if (it == located.end() && t.size() == 4 &&
          t.find_first_not_of("0123456789") == std::string_view::npos)
        it = located.find(std::string_view(zero, 5));
      if (it != located.end()) {
        rows += ",exact", rows += it->second;
      } else if (auto l = lost.find(t); l != lost.end()) {
        rows += ",no position", rows += l->second;
      } else if (std::any_of(t.begin(), t.end(), [](char c) {
                   const auto b = static_cast<unsigned char>(c);
                   return b >= 0x80 || std::isalpha(b);
                 })) {
        rows += ",not a code,,,,\r\n";
      } else {
        rows += ",not found,,,,\r\n";
      }
    }
    if (!hit) number(record), rows += ",,,no code,,,,\r\n";
    if (rows.size() >= (1 << 20)) {
      if (::write(out, rows.data(), rows.size()) != static_cast<ssize_t>(rows.size())) std::abort();
      rows.clear();
    }
  };
  std::vector<char> block(1 << 20);
  std::string carried;  // the start of a line the last block cut off
  for (ssize_t got; (got = ::read(in, block.data(), block.size())) > 0;) {
    std::string_view rest(block.data(), static_cast<size_t>(got));
    for (size_t lf; (lf = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(lf + 1)) {
      if (carried.empty()) {
        cutLine(rest.substr(0, lf));
      } else {
        carried += rest.substr(0, lf);
        cutLine(carried);
        carried.clear();
      }
    }
    carried += rest;
  }
  if (!carried.empty()) cutLine(carried);
  if (::write(out, rows.data(), rows.size()) != static_cast<ssize_t>(rows.size())) std::abort();
  ::close(in);
  ::close(out);
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

void BM_VemoPlzAgainstMawkAndLoop(benchmark::State& state) {
  PlzData& data = plzData();
  if (!data.ok) {
    state.SkipWithError("no bundled data or no vemo-plz in the build directory");
    return;
  }
  const fs::path list = data.dir / "liste.txt";
  const std::vector<std::string> tool = {VEMO_BINARY_DIR "/vemo-plz", "--db",
                                         (data.dir / "C1.MDB").string(), list.string()};
  const std::vector<std::string> awk = {"mawk", "-f", (data.dir / "join.awk").string(),
                                        (data.dir / "codes.tsv").string(), list.string()};
  double tools = 0, awks = 0, loops = 0;
  for (auto _ : state) {
    const ChildRun t = runChild(tool, -1, data.dir / "tool.csv");
    const ChildRun a = runChild(awk, -1, data.dir / "awk.csv");
    const auto start = std::chrono::steady_clock::now();
    plainLoop(data, list, data.dir / "loop.csv");
    const double loop = seconds(start);
    if (t.seconds < 0 || a.seconds < 0) {
      state.SkipWithError("vemo-plz or mawk failed");
      return;
    }
    if (!sameFile(data.dir / "tool.csv", data.dir / "awk.csv") ||
        !sameFile(data.dir / "tool.csv", data.dir / "loop.csv")) {
      state.SkipWithError("vemo-plz, mawk and the loop wrote different rows");
      return;
    }
    state.SetIterationTime(t.seconds);
    tools += t.seconds, awks += a.seconds, loops += loop;
  }
  state.counters["mawk_s"] = awks / static_cast<double>(state.iterations());
  state.counters["loop_s"] = loops / static_cast<double>(state.iterations());
  state.counters["ratio_mawk"] = tools / awks;
  state.counters["ratio_loop"] = tools / loops;
}
BENCHMARK(BM_VemoPlzAgainstMawkAndLoop)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- The floor ----
//
// vemo-plz's floor is the same join written as plainly as a good C++ programmer would:
// the first row of each code read from the place table with one SQLite statement, the
// codes in a flat open-addressing table (a code's six blank-padded bytes and the index of
// its row's text in one 64-bit slot), the list read in 1 MiB blocks and cut at the
// delimiters, and the rows written into one output buffer of 1 MiB, written out whenever
// it fills. It gives the very bytes vemo-plz writes (checked), its outcomes "not a code"
// and the country prefix included; rounding is off, as in the settings of the runs.
class PlzFloor {
 public:
  explicit PlzFloor(const fs::path& db) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("cannot open " + db.string());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT F1, F2, F3, F4 FROM DORTE ORDER BY rowid", -1, &stmt, nullptr);
    std::vector<std::pair<uint64_t, bool>> codes;  // first rows: key, positioned
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string code(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
      code.resize(6, ' ');
      const uint64_t key = keyOf(code.data());
      if (std::any_of(codes.begin(), codes.end(), [&](const auto& c) { return c.first == key; }))
        continue;
      const std::string name(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                             static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
      const int64_t lon = sqlite3_column_int64(stmt, 2), lat = sqlite3_column_int64(stmt, 3);
      const std::string trimmedCode = trimBlanks(code);
      std::string text = "," + trimmedCode + "," + utf8Of(trimBlanks(name));
      text += lat == 0 ? ",,\r\n"
                       : "," + plz::fixedDegrees(lon) + "," + plz::fixedDegrees(lat) + "\r\n";
      codes.emplace_back(key, lat != 0);
      texts_.push_back(std::move(text));
      lengths_[trimmedCode.size()] = true;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    lengths_[4] = lengths_[6] = true;
    lengths_[0] = false;
    slots_.assign(std::bit_ceil(codes.size() * 2 + 16), 0);
    for (size_t i = 0; i < codes.size(); ++i) {
      size_t slot = slotOf(codes[i].first);
      while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = codes[i].first | uint64_t(i) << 48 | (codes[i].second ? kPositioned : 0);
    }
  }

  void run(const fs::path& list, const fs::path& outPath, std::string_view delimiters) {
    bool ends[256] = {};
    for (char c : delimiters) ends[static_cast<unsigned char>(c)] = true;
    const int in = ::open(list.c_str(), O_RDONLY);
    out_ = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    buffer_.resize(kBuffer);
    at_ = 0;
    append("record,field,text,outcome,plz,name,longitude,latitude\r\n");
    std::vector<char> block(kBlock);
    std::string carried;  // a field the block's end cut
    uint64_t record = 1, field = 1;
    bool lineHasCode = false, lineOpen = false, afterCr = false;
    for (ssize_t got; (got = ::read(in, block.data(), block.size())) > 0;) {
      const char* p = block.data();
      const char* end = p + got;
      const char* start = p;
      for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const bool lineEnd = c == '\r' || c == '\n';
        if (!lineEnd && !ends[c]) continue;
        if (c == '\n' && afterCr && p == start && carried.empty()) {  // the LF of a CR LF
          afterCr = false;
          start = p + 1;
          continue;
        }
        std::string_view text(start, static_cast<size_t>(p - start));
        if (!carried.empty()) text = carried.append(text);
        lineOpen |= !text.empty() || !lineEnd;
        lineHasCode |= lookUp(record, field, text);
        carried.clear();
        start = p + 1;
        afterCr = c == '\r';
        if (lineEnd) {
          if (!lineHasCode) noCode(record);
          ++record, field = 1, lineHasCode = lineOpen = false;
        } else {
          ++field;
        }
      }
      if (start < end) afterCr = false;
      carried.append(start, static_cast<size_t>(end - start));
    }
    if (!carried.empty() || lineOpen) {
      lineHasCode |= lookUp(record, field, carried);
      if (!lineHasCode) noCode(record);
    }
    flush();
    ::close(in);
    ::close(out_);
  }

 private:
  static constexpr size_t kBlock = 1 << 20, kBuffer = 1 << 20;
  static constexpr uint64_t kCodeBits = (uint64_t{1} << 48) - 1;
  static constexpr uint64_t kPositioned = uint64_t{1} << 63;
  static uint64_t keyOf(const char* code6) {
    uint64_t k = 0;
    std::memcpy(&k, code6, 6);
    return k;
  }
  size_t slotOf(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (slots_.size() - 1);
  }
  uint64_t entry(std::string_view code) const {
    char padded[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    code.copy(padded, 6);
    const uint64_t key = keyOf(padded);
    for (size_t slot = slotOf(key);; slot = (slot + 1) & (slots_.size() - 1))
      if ((slots_[slot] & kCodeBits) == key || slots_[slot] == 0) return slots_[slot];
  }
  // One field: its row when it has a code's length; false when it has none.
  bool lookUp(uint64_t record, uint64_t field, std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string_view code = text;
    if (!code.empty() && code[0] == 'D') code = withoutCountryPrefix(code);
    if (code.size() > 6 || !lengths_[code.size()]) return false;
    uint64_t e = entry(code);
    const bool digits4 =
        code.size() == 4 && code.find_first_not_of("0123456789") == std::string_view::npos;
    if (!(e & kPositioned) && digits4) {
      char zero[5] = {'0', code[0], code[1], code[2], code[3]};
      const uint64_t z = entry({zero, 5});
      if ((z & kPositioned) || e == 0) e = z;
    }
    number(record), put(','), number(field), put(','), append(text);
    if (e & kPositioned) {
      append(",exact"), append(texts_[e >> 48 & 0x7FFF]);
    } else if (e != 0) {
      append(",no position"), append(texts_[e >> 48 & 0x7FFF]);
    } else if (std::any_of(text.begin(), text.end(), [](char ch) {
                 const auto b = static_cast<unsigned char>(ch);
                 return b >= 0x80 || std::isalpha(b);
               })) {
      append(",not a code,,,,\r\n");
    } else {
      append(",not found,,,,\r\n");
    }
    return true;
  }
  void noCode(uint64_t record) { number(record), append(",,,no code,,,,\r\n"); }
  void number(uint64_t n) {
    char digits[24];
    append({digits,
            static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits)});
  }
  void put(char c) {
    if (at_ == buffer_.size()) flush();
    buffer_[at_++] = c;
  }
  void append(std::string_view t) {
    if (buffer_.size() - at_ < t.size()) flush();
    std::memcpy(buffer_.data() + at_, t.data(), t.size());
    at_ += t.size();
  }
  void flush() {
    if (::write(out_, buffer_.data(), at_) != static_cast<ssize_t>(at_)) std::abort();
    at_ = 0;
  }

  std::vector<uint64_t> slots_;
  std::vector<std::string> texts_;  // of each code: ",plz,name,longitude,latitude\r\n"
  bool lengths_[7] = {};
  std::vector<char> buffer_;
  size_t at_ = 0;
  int out_ = -1;
};

// vemo-plz writing the CSV of the 1,000,000 lines to a file, and its floor in turn;
// "floor_ratio" is the one over the other, the tool's start and its reading of the place
// table included, as the floor reads the table too; "cpu_ratio" the same of their
// processor times.
void BM_PlzToolFloor(benchmark::State& state) {
  PlzData& data = plzData();
  if (!data.ok) {
    state.SkipWithError("no bundled data or no vemo-plz in the build directory");
    return;
  }
  if (data.settings.roundSteps != 0) {
    state.SkipWithError("the floor is written for runs without rounding");
    return;
  }
  const fs::path list = data.dir / "liste.txt";
  const std::vector<std::string> tool = {VEMO_BINARY_DIR "/vemo-plz", "--db",
                                         (data.dir / "C1.MDB").string(), list.string()};
  double tools = 0, floors = 0, toolsCpu = 0, floorsCpu = 0;
  for (auto _ : state) {
    const ChildRun t = runChild(tool, -1, data.dir / "tool.csv");
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = threadSeconds();
    PlzFloor floor(data.dir / "C1.MDB");
    floor.run(list, data.dir / "floor.csv", data.settings.delimiterSet);
    const double took = seconds(start);
    floorsCpu += threadSeconds() - startCpu;
    toolsCpu += t.cpuSeconds;
    if (t.seconds < 0) {
      state.SkipWithError("vemo-plz failed");
      return;
    }
    if (!sameFile(data.dir / "tool.csv", data.dir / "floor.csv")) {
      state.SkipWithError("vemo-plz and its floor wrote different rows");
      return;
    }
    state.SetIterationTime(t.seconds);
    tools += t.seconds, floors += took;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floors / n * 1e3;
  state.counters["floor_ratio"] = tools / floors;
  state.counters["cpu_ratio"] = toolsCpu / floorsCpu;
}
BENCHMARK(BM_PlzToolFloor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_VemoPlzPeakRss10MLines(benchmark::State& state) {
  PlzData& data = plzData();
  if (!data.ok) {
    state.SkipWithError("no bundled data or no vemo-plz in the build directory");
    return;
  }
  const std::vector<std::string> tool = {VEMO_BINARY_DIR "/vemo-plz", "--db",
                                         (data.dir / "C1.MDB").string(), "-"};
  long peak = 0;
  for (auto _ : state) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) std::abort();
    // The writer of the pipe: the list ten times.
    const pid_t writer = ::fork();
    if (writer == 0) {
      ::close(pipeFds[0]);
      std::vector<char> block(1 << 20);
      for (int copy = 0; copy < kRssCopies; ++copy) {
        const int in = ::open((data.dir / "liste.txt").c_str(), O_RDONLY);
        for (ssize_t got; (got = ::read(in, block.data(), block.size())) > 0;)
          if (::write(pipeFds[1], block.data(), static_cast<size_t>(got)) != got) ::_exit(1);
        ::close(in);
      }
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    const ChildRun t = runChild(tool, pipeFds[0], "/dev/null");
    ::waitpid(writer, nullptr, 0);
    if (t.seconds < 0) {
      state.SkipWithError("vemo-plz failed");
      return;
    }
    state.SetIterationTime(t.seconds);
    peak = std::max(peak, t.peakKiB);
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_VemoPlzPeakRss10MLines)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo
