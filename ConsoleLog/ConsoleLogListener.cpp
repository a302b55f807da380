#include "ConsoleLogListener.h"

#include "Beep.h"
#include "ConsoleLog/TagLayout.h"
#include "nuv/Console.h"
#include "nuv/ConsoleScreenBufferInfo.h"

#include <cstdint>

namespace nuv::ConsoleLog {

namespace {

/// A console attribute word as the listener uses it: foreground colours only.
using Attribute = std::uint16_t;

constexpr Attribute blue = 1;
constexpr Attribute green = 2;
constexpr Attribute red = 4;
constexpr Attribute intensity = 8;

constexpr Attribute grey = blue | green | red;
constexpr Attribute brightRed = red | intensity;
constexpr Attribute yellow = red | green | intensity;
constexpr Attribute brightWhite = blue | green | red | intensity;
constexpr Attribute brightGreen = green | intensity;

/// What every coloured write leaves behind, whatever was in force before it.
constexpr Attribute defaultAttribute = grey;

constexpr wchar_t rowBreak[] = L"\n";
constexpr wchar_t textFormat[] = L"%s";
constexpr wchar_t okTag[] = L"[  OK  ]";
constexpr wchar_t failTag[] = L"[ FAIL ]";

constexpr unsigned long toneFrequencyHz = 440;
constexpr unsigned long toneDurationMs = 200;

/// Writes the text, never as a format, in the attribute, then sets the default again.
void outputColored(const wchar_t* text, Attribute attribute) {
  Console::setTextAttribute(attribute);
  Console::output(textFormat, text);
  Console::setTextAttribute(defaultAttribute);
}

/// Ends the row the console is on, then writes the message whole.
void outputMessage(const wchar_t* message, Attribute attribute) {
  Console::output(rowBreak);
  outputColored(message, attribute);
}

} // namespace

ConsoleLogListener::ConsoleLogListener() : LogListener() {}

void ConsoleLogListener::onError(const wchar_t* message) { outputMessage(message, brightRed); }

void ConsoleLogListener::onWarning(const wchar_t* message) { outputMessage(message, yellow); }

void ConsoleLogListener::onInfo(const wchar_t* message) { outputMessage(message, brightWhite); }

void ConsoleLogListener::onDebug(const wchar_t* message) { outputMessage(message, grey); }

void ConsoleLogListener::onResult(bool success) {
  // A read that fails leaves the record without a defined value: the break and the move
  // that depend on it are left out, and the tag goes wherever the cursor stands.
  ConsoleScreenBufferInfo consoleScreenBufferInfo;
  if (Console::getScreenBufferInfo(consoleScreenBufferInfo) &&
      !tagStaysOnTheRow(consoleScreenBufferInfo.cursorPosition.x))
    Console::output(rowBreak);
  // Read again, also when no break was written: the row is the one after any break.
  if (Console::getScreenBufferInfo(consoleScreenBufferInfo)) {
    consoleScreenBufferInfo.cursorPosition.x = resultColumn;
    Console::setCursorPosition(consoleScreenBufferInfo.cursorPosition);
  }
  outputColored(success ? okTag : failTag, success ? brightGreen : brightRed);
  if (!success)
    Beep(toneFrequencyHz, toneDurationMs);
}

} // namespace nuv::ConsoleLog
