// VEMO3HLP.MDB, table HelpText, from assets/help.txt: every topic's lines numbered from
// 1 in ZEILE, followed by the "XXXXX" row that ends the topic in the help viewer.
#include <filesystem>
#include <set>

#include "assetlines.h"
#include "data/tablestore.h"
#include "mkdata.h"
#include "platform/cp437.h"

namespace mkdata {

namespace {

// Turns the help text asset into table rows in two stages. readTopics parses and checks the whole
// asset in memory, and only then does buildHelp open the table and insert, so the checks come
// before the first row. Each text line goes through helpLineText, which converts to code page 437
// before measuring, so the limits count stored bytes and not UTF-8 bytes.
constexpr size_t kTopicBytes = 30;    // THEMA
constexpr size_t kLineBytes = 60;     // HELPMSG, colour marks included
constexpr size_t kVisibleWidth = 53;  // what fits in the help window from its column 1
constexpr size_t kMostLines = 600;    // the viewer's line store, end mark not counted
const std::string kEndMark = "XXXXX";
const std::string kTopicHeader = "== ";

struct Topic {
  std::string name;  // code page 437
  std::vector<std::string> lines;
};

// Tests each character before converting, so that an unmappable one is reported with its line
// number.
std::string toCp437(const std::string& path, const AssetLine& line, const std::string& utf8) {
  for (char32_t c : vemo::decodeUtf8(utf8))
    if (vemo::unicodeToCp437(c) < 0)
      assetError(path, line.number, "a character outside code page 437");
  return vemo::utf8ToCp437(utf8);
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The number of characters the line shows: its bytes without the colour marks.
// A backslash followed by "s" must start a complete mark "\sHH".
size_t visibleWidth(const std::string& path, const AssetLine& line, const std::string& text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'S')) {
      // "\s74Hof" passes: i moves to 3 here and to 4 by the loop, giving width 3 from 7 bytes.
      // "\s7" at the end of the text fails the length test.
      if (i + 3 >= text.size() || !isHexDigit(text[i + 2]) || !isHexDigit(text[i + 3]))
        assetError(path, line.number, "a colour mark needs two hexadecimal digits, as in \\s74");
      i += 3;
      continue;
    }
    ++width;
  }
  return width;
}

std::string helpLineText(const std::string& path, const AssetLine& line) {
  std::string text = toCp437(path, line, line.text);
  // Storage and display are limited separately: 53 visible characters with one 4-byte mark take 57
  // bytes and pass, with two marks 61 bytes and fail here.
  if (text.size() > kLineBytes)
    assetError(path, line.number, "longer than " + std::to_string(kLineBytes) + " bytes");
  if (visibleWidth(path, line, text) > kVisibleWidth)
    assetError(path, line.number,
               "shows more than " + std::to_string(kVisibleWidth) + " characters");
  // Leading blanks are skipped and only five characters compared, so an indented "XXXXX" and
  // "XXXXXY" are refused too.
  size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos && text.compare(first, kEndMark.size(), kEndMark) == 0)
    assetError(path, line.number, "a line starting with XXXXX would end the topic");
  return text;
}

// Removes empty and blank-only lines from the end; those between text lines stay and get numbers.
// The topic may end up with no lines, which finishTopic reports.
void dropTrailingEmptyLines(Topic& topic) {
  while (!topic.lines.empty() && topic.lines.back().find_first_not_of(' ') == std::string::npos)
    topic.lines.pop_back();
}

std::vector<Topic> readTopics(const std::string& path) {
  std::vector<Topic> topics;
  std::set<std::string> names;
  int headerLine = 0;
  // Closes the topic read last, so it must run before the next one is pushed and once more after
  // the loop, as no header follows the last topic. At the first header there is nothing to close.
  auto finishTopic = [&] {
    if (topics.empty()) return;
    dropTrailingEmptyLines(topics.back());
    if (topics.back().lines.empty()) assetError(path, headerLine, "a topic without lines");
    if (topics.back().lines.size() > kMostLines)
      assetError(path, headerLine, "more lines than the help viewer holds");
  };
  for (const AssetLine& line : readAssetLines(path)) {
    // Only a '#' in the first column makes a comment; after a blank it is help text.
    if (line.text.rfind('#', 0) == 0) continue;
    if (line.text.rfind(kTopicHeader, 0) == 0) {
      finishTopic();
      std::string name = toCp437(path, line, line.text.substr(kTopicHeader.size()));
      // The name is not trimmed, so a trailing blank is refused as well.
      if (name.empty() || name.find(' ') != std::string::npos || name.size() > kTopicBytes)
        assetError(path, line.number, "a topic name of 1 to 30 characters without blanks");
      if (!names.insert(name).second) assetError(path, line.number, "a topic named twice");
      topics.push_back({name, {}});
      headerLine = line.number;
      continue;
    }
    if (topics.empty()) {
      if (line.text.find_first_not_of(' ') == std::string::npos) continue;
      assetError(path, line.number, "text before the first topic (\"== NAME\")");
    }
    topics.back().lines.push_back(helpLineText(path, line));
  }
  finishTopic();
  if (topics.empty()) throw AssetError(path + ": no topics");
  return topics;
}

vemo::HelpLine helpRow(const std::string& topic, int number, const std::string& text) {
  vemo::HelpLine row;
  vemo::setText(row.THEMA, topic);
  // The cast cannot overflow: kMostLines allows 600 lines, and the end mark makes 601.
  row.ZEILE = static_cast<int16_t>(number);
  vemo::setText(row.HELPMSG, text);
  return row;
}

}  // namespace

void buildHelp(const Paths& paths, const std::string& database) {
  std::string asset = (std::filesystem::path(paths.assets) / "help.txt").string();
  std::vector<Topic> topics = readTopics(asset);
  vemo::TableStore store;
  const int handle = 1;
  vemo::open(store, database, "HelpText", vemo::Layout::HelpLine, handle);
  for (const Topic& topic : topics) {
    // Numbering restarts for each topic: three lines become rows 1 to 3 and the end mark row 4.
    int number = 0;
    for (const std::string& text : topic.lines)
      vemo::insert(store, handle, helpRow(topic.name, ++number, text));
    vemo::insert(store, handle, helpRow(topic.name, ++number, kEndMark));
  }
  vemo::closeAll(store);
}

}  // namespace mkdata
