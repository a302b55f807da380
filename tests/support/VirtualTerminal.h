#ifndef NUV_TESTS_VIRTUALTERMINAL_H
#define NUV_TESTS_VIRTUALTERMINAL_H

#include <ostream>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

/// A real terminal emulator's screen, fed the bytes a program wrote to its terminal.
class VirtualTerminal {
public:
  /// A colour as the terminal holds it: its own default, or an index into its palette; for the
  /// foreground, with whether the text is bold, which a theme may show in a colour of its own.
  struct Colour {
    bool isDefault;
    int index;
    bool bold;
    bool operator==(const Colour& other) const {
      return isDefault == other.isDefault && (isDefault || index == other.index) && bold == other.bold;
    }
    friend std::ostream& operator<<(std::ostream& out, const Colour& colour) {
      if (colour.bold)
        out << "bold ";
      return colour.isDefault ? out << "default" : out << "palette " << colour.index;
    }
  };
  static constexpr Colour defaultColour{true, 0, false};
  static constexpr Colour boldDefaultColour{true, 0, true};
  static constexpr Colour palette(int index) { return {false, index, false}; }

  /// A row of the screen: its characters (a wide character once, trailing blanks left out),
  /// and the foreground colour of each of them, bold or not.
  struct Row {
    std::u32string text;
    std::vector<Colour> foreground;
  };

  VirtualTerminal(int columns, int rows);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void feed(const std::string& bytes);
  /// Changes the size as a terminal window would.
  void resize(int columns, int rows);

  /// The row's characters, a wide character once, without trailing blanks.
  std::u32string rowText(int row) const;
  /// The characters of the cells from `column` on, `length` cells.
  std::u32string text(int row, int column, int length) const;
  Colour foreground(int row, int column) const;
  Colour background(int row, int column) const;
  int cursorRow() const;
  int cursorColumn() const;
  /// Every row written so far, the ones scrolled off the screen first, down to the cursor's.
  std::vector<Row> history() const;
  const std::string& title() const { return windowTitle; }
  int bells() const { return bellCount; }

private:
  static int onTerminalProperty(int property, void* value, void* self);
  static int onBell(void* self);
  static int onScrolledOff(int columns, const void* cells, void* self);
  Row rowAt(int row) const;

  VTerm* terminal;
  VTermScreen* screen;
  std::vector<Row> scrolledOff;
  std::string windowTitle;
  int bellCount = 0;
};

/// Prints terminal text in test messages.
std::string printable(const std::u32string& text);

#endif
