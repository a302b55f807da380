#include "StepTime.h"

#include <cstdint>
#include <cstdio>

namespace nuv_host {

namespace {

constexpr std::int64_t second = 1000;
constexpr std::int64_t minute = 60 * second;
constexpr std::int64_t hour = 60 * minute;
/// Longer limits than this (over thirty years) are refused rather than counted.
constexpr std::int64_t longestLimit = std::int64_t{1} << 40;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The digits at the start of `text`, taken off it.
std::string_view takeDigits(std::string_view& text) {
  std::size_t count = 0;
  while (count < text.size() && isDigit(text[count]))
    ++count;
  const std::string_view digits = text.substr(0, count);
  text.remove_prefix(count);
  return digits;
}

struct Unit {
  std::int64_t length;
  const char* word;
};

std::optional<Unit> unitNamed(std::string_view suffix) {
  if (suffix.empty() || suffix == "s")
    return Unit{second, "s"};
  if (suffix == "m")
    return Unit{minute, "min"};
  if (suffix == "h")
    return Unit{hour, "h"};
  return std::nullopt;
}

std::string printed(const char* format, long first, long next = 0) {
  char text[48];
  std::snprintf(text, sizeof text, format, first, next);
  return text;
}

} // namespace

std::optional<TimeLimit> parseTimeLimit(std::string_view text) {
  std::string_view rest = text;
  const std::string_view whole = takeDigits(rest);
  std::string_view fraction;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    fraction = takeDigits(rest);
    if (fraction.empty())
      return std::nullopt;
  }
  const std::optional<Unit> unit = unitNamed(rest);
  if (whole.empty() || !unit)
    return std::nullopt;

  // Whole units, then the fraction's digits, each worth a tenth of the one before.
  std::int64_t length = 0;
  for (const char digit : whole) {
    length = length * 10 + (digit - '0') * unit->length;
    if (length > longestLimit)
      return std::nullopt;
  }
  std::int64_t worth = unit->length;
  bool fractionCounts = false;
  for (const char digit : fraction) {
    worth /= 10;
    length += (digit - '0') * worth;
    fractionCounts = fractionCounts || digit != '0';
  }
  // A limit shorter than the clock counts is still a limit, never none.
  if (length == 0 && fractionCounts)
    length = 1;
  const std::string_view number = text.substr(0, text.size() - rest.size());
  return TimeLimit{milliseconds(length), std::string(number) + " " + unit->word};
}

std::string stepTimeText(milliseconds taken) {
  const auto ms = static_cast<long>(taken.count());
  if (ms < second)
    return "";
  if (ms < 10 * second)
    return printed("(%ld.%ld s)", ms / second, ms % second / 100);
  if (ms < minute)
    return printed("(%ld s)", ms / second);
  if (ms < hour)
    return printed("(%ld min %02ld s)", ms / minute, ms % minute / second);
  return printed("(%ld h %02ld min)", ms / hour, ms % hour / minute);
}

std::string runningTagText(milliseconds sofar) {
  static constexpr char turningMark[] = "-\\|/";
  constexpr long turn = 250;
  const auto ms = static_cast<long>(sofar.count());
  std::string inside;
  if (ms < second)
    inside = std::string(1, turningMark[ms / turn % 4]);
  else if (ms < minute)
    inside = printed("%lds", ms / second);
  else if (ms < hour)
    inside = printed("%ldm%02ld", ms / minute, ms % minute / second);
  else if (ms < 100 * hour)
    inside = printed("%ldh%02ld", ms / hour, ms % hour / minute);
  else
    inside = ">99h";
  // Six cells inside the brackets, the text a cell left of the middle where it cannot stand
  // in it: "  3s  ", " 14s  ", " 1m05 ".
  const std::size_t before = (6 - inside.size()) / 2;
  return "[" + std::string(before, ' ') + inside + std::string(6 - before - inside.size(), ' ') + "]";
}

} // namespace nuv_host
