// Writes the table of cell widths (unicode/src/CellWidthTable.h) from the Unicode
// Character Database, as Debian's unicode-data package installs it:
//
//     nuv_cell_width_generator /usr/share/unicode OUTPUT
//
// A code point takes the cells a terminal gives it, decided in this order, later steps
// overriding earlier ones:
//   1. one cell: what a terminal gives any character, and one it does not know;
//   2. two cells: East Asian Width W or F (EastAsianWidth.txt, which also makes the unassigned
//      code points of the ideograph blocks and planes W);
//   3. two cells: Emoji_Presentation, shown as an emoji without a variation selector, except
//      the regional indicators: a flag is two of them, and terminals draw it in two cells;
//   4. no cell: general categories Mn and Me (drawn on the character before them) and Cf
//      (not drawn), and the conjoining Hangul vowels and final consonants (Hangul_Syllable_Type
//      V and T), which join the leading consonant's cell;
//   5. one cell again for the format characters that are seen: the prepended concatenation
//      marks (PropList.txt), signs drawn under the digits after them, and U+00AD SOFT HYPHEN,
//      which terminals draw as a hyphen;
//   6. two cells where the data leaves the choice and the C library makes it so: the circled
//      numbers on black squares U+3248-324F (ambiguous width) and the Yijing hexagrams
//      U+4DC0-4DFF, which later Unicode versions make W.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char32_t codePointCount = 0x110000;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "nuv_cell_width_generator: %s\n", message.c_str());
  std::exit(1);
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ';');)
    fields.push_back(trimmed(field));
  return fields;
}

/// A file of the database, read whole.
class DataFile {
public:
  explicit DataFile(std::string filePath) : path(std::move(filePath)) {
    std::ifstream in(path);
    if (!in)
      fail("cannot read " + path + ": " + std::strerror(errno));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    if (in.bad())
      fail("cannot read " + path);
  }

  /// Hands `take` the fields of each line that holds data, comments left out.
  void forEachLine(const std::function<void(const std::vector<std::string>&)>& take) {
    for (lineNumber = 1; lineNumber <= static_cast<int>(lines.size()); ++lineNumber) {
      const std::string& line = lines[lineNumber - 1];
      const std::string data = trimmed(line.substr(0, line.find('#')));
      if (!data.empty())
        take(fieldsOf(data));
    }
  }

  /// The first line that starts with `prefix`, the prefix left out; fails when there is none.
  std::string lineAfter(const std::string& prefix) {
    for (lineNumber = 1; lineNumber <= static_cast<int>(lines.size()); ++lineNumber) {
      const std::string& line = lines[lineNumber - 1];
      if (line.compare(0, prefix.size(), prefix) == 0)
        return trimmed(line.substr(prefix.size()));
    }
    fail(path + ": no line starts with \"" + prefix + "\"");
  }

  char32_t codePoint(const std::string& hex) const {
    char* end = nullptr;
    const unsigned long value = std::strtoul(hex.c_str(), &end, 16);
    if (hex.empty() || *end != '\0' || value >= codePointCount)
      fail(where() + ": not a code point: \"" + hex + "\"");
    return static_cast<char32_t>(value);
  }

  /// The code points of "XXXX" or "XXXX..YYYY".
  std::pair<char32_t, char32_t> range(const std::string& field) const {
    const std::size_t dots = field.find("..");
    if (dots == std::string::npos)
      return {codePoint(field), codePoint(field)};
    const char32_t first = codePoint(field.substr(0, dots));
    const char32_t last = codePoint(field.substr(dots + 2));
    if (last < first)
      fail(where() + ": range ends before it starts: " + field);
    return {first, last};
  }

  std::string where() const { return path + ":" + std::to_string(lineNumber); }

private:
  std::string path;
  std::vector<std::string> lines;
  int lineNumber = 0;
};

class Widths {
public:
  Widths() : cells(codePointCount, 1) {}

  void set(char32_t first, char32_t last, int width) {
    for (char32_t c = first; c <= last; ++c)
      cells[c] = static_cast<unsigned char>(width);
  }

  /// Sets `width` for every range of the property file whose value is one of `values`.
  void setWhere(DataFile& file, const std::vector<std::string>& values, int width) {
    file.forEachLine([&](const std::vector<std::string>& fields) {
      if (fields.size() < 2)
        fail(file.where() + ": expected \"RANGE;VALUE\"");
      for (const std::string& value : values) {
        if (fields[1] == value) {
          const auto [first, last] = file.range(fields[0]);
          set(first, last, width);
        }
      }
    });
  }

  int operator[](char32_t c) const { return cells[c]; }

private:
  std::vector<unsigned char> cells;
};

/// "15.0.0" from the line such as "# EastAsianWidth-15.0.0.txt" that opens the file.
std::string versionNamedIn(DataFile& file, const std::string& name) {
  const std::string suffix = ".txt";
  const std::string rest = file.lineAfter("# " + name + "-");
  if (rest.size() <= suffix.size() || rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) != 0)
    fail(file.where() + ": does not name the version of " + name);
  return rest.substr(0, rest.size() - suffix.size());
}

/// Sets the categories' code points of UnicodeData.txt to `width`, the ranges it gives by
/// their first and last code points among them.
void setCategories(DataFile& file, const std::vector<std::string>& categories, int width, Widths& widths) {
  char32_t rangeFirst = 0;
  bool inRange = false;
  file.forEachLine([&](const std::vector<std::string>& fields) {
    if (fields.size() < 3)
      fail(file.where() + ": expected \"CODE;NAME;CATEGORY;...\"");
    const char32_t c = file.codePoint(fields[0]);
    const std::string& name = fields[1];
    const bool opensRange = name.size() > 8 && name.compare(name.size() - 8, 8, ", First>") == 0;
    const bool closesRange = name.size() > 7 && name.compare(name.size() - 7, 7, ", Last>") == 0;
    if (inRange != closesRange)
      fail(file.where() + ": a range's first and last lines do not pair up");
    char32_t first = c;
    if (closesRange) {
      first = rangeFirst;
      inRange = false;
    } else if (opensRange) {
      rangeFirst = c;
      inRange = true;
      return;
    }
    for (const std::string& category : categories) {
      if (fields[2] == category)
        widths.set(first, c, width);
    }
  });
  if (inRange)
    fail(file.where() + ": a range's last line is missing");
}

Widths cellWidths(const std::string& ucd, std::string& version) {
  DataFile eastAsianWidth(ucd + "/EastAsianWidth.txt");
  DataFile emojiData(ucd + "/emoji/emoji-data.txt");
  DataFile unicodeData(ucd + "/UnicodeData.txt");
  DataFile hangulSyllableType(ucd + "/HangulSyllableType.txt");
  DataFile propList(ucd + "/PropList.txt");

  // The files of one version of the database; UnicodeData.txt names none.
  version = versionNamedIn(eastAsianWidth, "EastAsianWidth");
  for (auto [file, name] : {std::pair{&hangulSyllableType, "HangulSyllableType"}, std::pair{&propList, "PropList"}}) {
    if (versionNamedIn(*file, name) != version)
      fail(file->where() + ": not of Unicode " + version + " as EastAsianWidth.txt is");
  }
  const std::string emojiLine = emojiData.lineAfter("# Used with Emoji Version ");
  const std::string emojiVersion = emojiLine.substr(0, emojiLine.find(' '));
  if (version != emojiVersion && version.rfind(emojiVersion + ".", 0) != 0)
    fail(emojiData.where() + ": not of Unicode " + version + " as EastAsianWidth.txt is");

  // The steps of the file's opening comment, in its order.
  Widths widths;
  widths.setWhere(eastAsianWidth, {"W", "F"}, 2);
  widths.setWhere(emojiData, {"Emoji_Presentation"}, 2);
  widths.setWhere(propList, {"Regional_Indicator"}, 1);
  setCategories(unicodeData, {"Mn", "Me", "Cf"}, 0, widths);
  widths.setWhere(hangulSyllableType, {"V", "T"}, 0);
  widths.setWhere(propList, {"Prepended_Concatenation_Mark"}, 1);
  widths.set(0x00AD, 0x00AD, 1);
  widths.set(0x3248, 0x324F, 2);
  widths.set(0x4DC0, 0x4DFF, 2);
  return widths;
}

std::string hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04lX", static_cast<unsigned long>(c));
  return text;
}

std::string tableSource(const Widths& widths, const std::string& version) {
  std::string source =
      "// The cells a code point takes on a terminal, where that is not one: Unicode " + version + ".\n"
      "// Generated by unicode/tools/GenerateCellWidthTable.cpp from the Unicode Character Database\n"
      "// (Debian's unicode-data); do not edit. To regenerate after the data changes:\n"
      "//     cmake --build --preset native-release --target cell-width-table\n"
      "#ifndef NUV_UNICODE_CELLWIDTHTABLE_H\n"
      "#define NUV_UNICODE_CELLWIDTHTABLE_H\n"
      "\n"
      "namespace nuv::unicode {\n"
      "\n"
      "struct CellWidthRange {\n"
      "  char32_t first;\n"
      "  char32_t last;\n"
      "  int cells;\n"
      "};\n"
      "\n"
      "/// Sorted, no two overlapping; every code point outside them takes one cell.\n"
      "inline constexpr CellWidthRange cellWidthRanges[] = {\n";
  for (char32_t first = 0; first < codePointCount;) {
    char32_t last = first;
    while (last + 1 < codePointCount && widths[last + 1] == widths[first])
      ++last;
    if (widths[first] != 1)
      source += "    {" + hex(first) + ", " + hex(last) + ", " + std::to_string(widths[first]) + "},\n";
    first = last + 1;
  }
  source +=
      "};\n"
      "\n"
      "} // namespace nuv::unicode\n"
      "\n"
      "#endif\n";
  return source;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nuv_cell_width_generator UNICODE_DATA_DIR OUTPUT\n");
    return 2;
  }
  std::string version;
  const std::string source = tableSource(cellWidths(argv[1], version), version);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << source;
  out.close();
  if (!out)
    fail(std::string("cannot write ") + argv[2]);
  return 0;
}
