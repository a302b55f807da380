#include "WideFormat.h"
#include "WriteErrors.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <type_traits>

namespace nuv::detail {

namespace {

enum class Length { none, l, ll, z };

/// The arguments being read, in a form that helpers can take by reference on every ABI.
struct Arguments {
  va_list list;
};

long long signedArgument(Arguments& args, Length length) {
  switch (length) {
  case Length::none:
    return va_arg(args.list, int);
  case Length::l:
    return va_arg(args.list, long);
  case Length::ll:
    return va_arg(args.list, long long);
  case Length::z:
    break;
  }
  return va_arg(args.list, std::make_signed_t<std::size_t>);
}

unsigned long long unsignedArgument(Arguments& args, Length length) {
  switch (length) {
  case Length::none:
    return va_arg(args.list, unsigned);
  case Length::l:
    return va_arg(args.list, unsigned long);
  case Length::ll:
    return va_arg(args.list, unsigned long long);
  case Length::z:
    break;
  }
  return va_arg(args.list, std::size_t);
}

/// Writes the digits of `value` in the base before `end`; returns where they begin. The base
/// a template argument, so that its divisions become multiplications; most values fit 32 bits,
/// whose division is far cheaper, on a 32-bit target above all.
template <unsigned base> [[gnu::always_inline]] inline wchar_t* putDigits(wchar_t* end, unsigned long long value, const char* digits) {
  for (; value > 0xFFFFFFFFu; value /= base)
    *--end = static_cast<wchar_t>(digits[value % base]);
  std::uint32_t narrow = static_cast<std::uint32_t>(value);
  if constexpr (base == 10) {
    // Two digits at a time.
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    for (; narrow >= 100; narrow /= 100) {
      const std::uint32_t pair = 2 * (narrow % 100);
      *--end = static_cast<wchar_t>(pairs[pair + 1]);
      *--end = static_cast<wchar_t>(pairs[pair]);
    }
    if (narrow >= 10) {
      *--end = static_cast<wchar_t>(pairs[2 * narrow + 1]);
      *--end = static_cast<wchar_t>(pairs[2 * narrow]);
      return end;
    }
  }
  for (; narrow >= base; narrow /= base)
    *--end = static_cast<wchar_t>(digits[narrow % base]);
  *--end = static_cast<wchar_t>(digits[narrow]);
  return end;
}

/// How many digits `value` has in the base, 10 or 16, told by its highest bit.
template <unsigned base> std::size_t digitCount(unsigned long long value) {
  // 0 has a digit, as 1 has.
  value |= 1;
  const unsigned bits = 64 - static_cast<unsigned>(__builtin_clzll(value));
  if constexpr (base == 16) {
    return (bits + 3) / 4;
  } else {
    static_assert(base == 10, "numbers are decimal or hexadecimal");
    static constexpr unsigned long long powersOfTen[] = {
        1ULL,           10ULL,           100ULL,           1000ULL,           10000ULL,
        100000ULL,      1000000ULL,      10000000ULL,      100000000ULL,      1000000000ULL,
        10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
        1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL, 1000000000000000000ULL,
        10000000000000000000ULL};
    // bits * log10(2), taken as 1233 / 4096, is the count or one short of it.
    const unsigned atLeast = bits * 1233 >> 12;
    return atLeast + (value >= powersOfTen[atLeast] ? 1 : 0);
  }
}

/// The number made aside and appended as far as the memory allows: for a buffer that must grow.
template <unsigned base>
[[gnu::noinline]] bool appendNumberGrowing(MessageBuffer& out, unsigned long long value, const char* digits,
                                           bool negative) {
  wchar_t text[24];
  wchar_t* const end = text + sizeof text / sizeof text[0];
  wchar_t* first = putDigits<base>(end, value, digits);
  if (negative)
    *--first = L'-';
  return out.append(first, static_cast<std::size_t>(end - first));
}

/// The digits go straight behind the text where there is room for them, as nearly always.
template <unsigned base>
inline bool appendNumber(MessageBuffer& out, unsigned long long value, const char* digits, bool negative = false) {
  const std::size_t length = digitCount<base>(value) + (negative ? 1 : 0);
  wchar_t* const place = out.roomFor(length);
  if (place == nullptr)
    return appendNumberGrowing<base>(out, value, digits, negative);
  putDigits<base>(place + length, value, digits);
  if (negative)
    *place = L'-';
  out.setSize(out.size() + length);
  return true;
}

bool appendSigned(MessageBuffer& out, long long value) {
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  return appendNumber<10>(out, magnitude, "0123456789", value < 0);
}

bool appendString(MessageBuffer& out, const wchar_t* text) {
  if (text == nullptr)
    text = nullText;
  return out.append(text, std::wcslen(text));
}

/// The literal text from `next` up to the next "%" or the end. glibc's wcschr and wcslen look
/// at many units at a time.
const wchar_t* endOfLiteral(const wchar_t* next) {
  const wchar_t* conversion = std::wcschr(next, L'%');
  return conversion != nullptr ? conversion : next + std::wcslen(next);
}

/// Moves past a length modifier the direct path knows.
Length lengthModifier(const wchar_t*& next) {
  if (*next == L'z') {
    ++next;
    return Length::z;
  }
  if (*next != L'l')
    return Length::none;
  if (*++next != L'l')
    return Length::l;
  ++next;
  return Length::ll;
}

/// Whether the conversion behind a "%", with its length modifier, is one the direct path
/// makes; moves past it.
bool directConversion(const wchar_t*& next) {
  const Length length = lengthModifier(next);
  switch (*next++) {
  case L'%':
    return length == Length::none;
  case L's':
  case L'c':
    return length == Length::none || length == Length::l;
  case L'd':
  case L'i':
  case L'u':
  case L'x':
  case L'X':
    return true;
  default:
    return false;
  }
}

/// Whether every conversion from `next` on is one the direct path makes.
bool onlyDirectConversions(const wchar_t* next) {
  for (next = endOfLiteral(next); *next != L'\0'; next = endOfLiteral(next)) {
    ++next;
    if (!directConversion(next))
      return false;
  }
  return true;
}

DirectFormat formatFrom(MessageBuffer& out, const wchar_t* literal, const wchar_t*& next, Arguments& args) {
  // A format often ends with a conversion: then no literal text is looked for behind it.
  for (;; literal = next, next = *next != L'\0' ? endOfLiteral(next) : next) {
    if (next != literal && !out.append(literal, static_cast<std::size_t>(next - literal)))
      return DirectFormat::outOfMemory;
    if (*next == L'\0')
      return DirectFormat::done;
    ++next;
    const Length length = lengthModifier(next);
    const bool wideText = length == Length::none || length == Length::l;
    bool appended = true;
    switch (*next++) {
    case L'%':
      if (length != Length::none)
        return DirectFormat::leftToTheCLibrary;
      appended = out.append(L'%');
      break;
    case L's':
      if (!wideText)
        return DirectFormat::leftToTheCLibrary;
      appended = appendString(out, va_arg(args.list, const wchar_t*));
      break;
    case L'c': {
      if (!wideText)
        return DirectFormat::leftToTheCLibrary;
      // A wide character travels as an int, promoted or not. The C library may refuse WEOF.
      const wint_t c = static_cast<wint_t>(va_arg(args.list, int));
      if (c == WEOF)
        return DirectFormat::leftToTheCLibrary;
      appended = out.append(static_cast<wchar_t>(c));
      break;
    }
    case L'd':
    case L'i':
      appended = appendSigned(out, signedArgument(args, length));
      break;
    case L'u':
      appended = appendNumber<10>(out, unsignedArgument(args, length), "0123456789");
      break;
    case L'x':
      appended = appendNumber<16>(out, unsignedArgument(args, length), "0123456789abcdef");
      break;
    case L'X':
      appended = appendNumber<16>(out, unsignedArgument(args, length), "0123456789ABCDEF");
      break;
    default:
      return DirectFormat::leftToTheCLibrary;
    }
    if (!appended)
      return DirectFormat::outOfMemory;
  }
}

/// Formats the literal text from `literal` to `conversion`, the first "%" or the end, and all
/// that follows. Short of memory, a format the direct path would not have made in full goes to
/// the C library all the same.
DirectFormat formatEach(MessageBuffer& out, const wchar_t* literal, const wchar_t* conversion, Arguments& args) {
  const DirectFormat made = formatFrom(out, literal, conversion, args);
  return made == DirectFormat::outOfMemory && !onlyDirectConversions(conversion) ? DirectFormat::leftToTheCLibrary
                                                                                   : made;
}

} // namespace

namespace {
DirectFormat formatDirectlyFrom(MessageBuffer& buffer, const wchar_t* format, const wchar_t* firstConversion,
                                va_list list) {
  Arguments args;
  va_copy(args.list, list);
  const DirectFormat made = formatEach(buffer, format, firstConversion, args);
  va_end(args.list);
  return made;
}
} // namespace

DirectFormat formatDirectly(MessageBuffer& buffer, const wchar_t* format, va_list list) {
  return formatDirectlyFrom(buffer, format, endOfLiteral(format), list);
}

namespace {

/// A formatted text, NUL-terminated, and its length when known.
struct Formatted {
  static constexpr std::size_t unmeasured = static_cast<std::size_t>(-1);
  const wchar_t* text;
  std::size_t length;
};

// The direct path starts where the scan for the first "%" stopped, rather than reading the
// literal text a second time.
Formatted format(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  // The text is the message given with "%s", or the format itself: no copy to make.
  switch (kindOf(format)) {
  case FormatKind::null:
    return {nullText, Formatted::unmeasured};
  case FormatKind::text:
    return {textArgument(args), Formatted::unmeasured};
  case FormatKind::lineBreak:
  case FormatKind::other:
    break;
  }
  const wchar_t* const firstConversion = endOfLiteral(format);
  if (*firstConversion == L'\0')
    return {format, static_cast<std::size_t>(firstConversion - format)};

  const DirectFormat made = formatDirectlyFrom(buffer, format, firstConversion, args);
  bool cut = made == DirectFormat::outOfMemory;
  if (made == DirectFormat::leftToTheCLibrary) {
    // What the direct path made goes, and with it any memory it took.
    buffer.reset();
    const Printed printed = printWide(buffer, format, args);
    if (printed.length < 0)
      return {format, Formatted::unmeasured};
    buffer.setSize(static_cast<std::size_t>(printed.length));
    cut = printed.cut;
  }
  if (cut)
    noteOutOfMemory();
  return {buffer.terminated(), buffer.size()};
}

} // namespace

std::wstring_view formatWide(MessageBuffer& buffer, const wchar_t* pattern, va_list args) {
  const Formatted formatted = format(buffer, pattern, args);
  return {formatted.text, formatted.length != Formatted::unmeasured ? formatted.length : std::wcslen(formatted.text)};
}

const wchar_t* formatMessage(MessageBuffer& buffer, const wchar_t* pattern, va_list args) {
  return format(buffer, pattern, args).text;
}

} // namespace nuv::detail
