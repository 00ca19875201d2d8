// Message boxes by string number, the start-failure message and the
// assertion box, all shown through the installed user interface.
#include "common/messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/string_table.h"

namespace tq {

const char kAppCaption[] = "Tarquil For Windows!";

namespace {

constexpr std::size_t kFormatMax = kFormatBufferSize - 1;

// The parts of one printf conversion.
struct Conversion {
  // Each part keeps its characters as written, the precision with its dot, so that FormatOne can
  // rebuild the conversion by joining them.
  std::string flags, width, precision, length;
  char type = 0;
};

// Reads the conversion that starts at format[i] (the '%'). Answers the index
// after it, or 0 when it is not one this formatter supports.
std::size_t ParseConversion(std::string_view f, std::size_t i, Conversion& c) {
  ++i;
  const auto in = [](std::string_view set, char ch) { return set.find(ch) != set.npos; };
  while (i < f.size() && in("-+ #0", f[i])) c.flags += f[i++];
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') c.width += f[i++];
  if (i < f.size() && f[i] == '.') {
    // The dot is kept even without digits after it, because printf takes "%.f" as precision zero,
    // not as the default precision.
    c.precision += '.';
    ++i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') c.precision += f[i++];
  }
  // Widths beyond the buffer mean nothing; a long run of digits is refused
  // rather than handed on.
  if (c.width.size() > 3 || c.precision.size() > 4) return 0;
  if (i < f.size() && (f[i] == 'h' || f[i] == 'l')) {
    c.length += f[i++];
    // Only the same letter doubles the length. In "%hld" the 'l' is therefore left to stand as the
    // type, and the conversion is refused.
    if (i < f.size() && f[i] == c.length[0]) c.length += f[i++];
  } else if (i < f.size() && f[i] == 'L') {
    c.length += f[i++];
  }
  // A format that ends inside a conversion, such as "50%", is refused here. Zero is free to mean
  // refusal because an accepted conversion ends at index 2 or later.
  if (i >= f.size()) return 0;
  c.type = f[i];
  if (!in("diuoxXcseEfFgG", c.type)) return 0;
  return i + 1;
}

// An integer cut to the width its conversion names, then widened again.
long long SignedOfLength(long long v, const std::string& length) {
  if (length == "hh") return static_cast<signed char>(v);
  // With "%hd", 70000 becomes 70000 - 65536 = 4464.
  if (length == "h") return static_cast<std::int16_t>(v);
  if (length == "ll") return v;
  return static_cast<std::int32_t>(v);
}

// Negative values wrap to the named width: -1 gives 4294967295 for "%u" and 65535 for "%hu".
unsigned long long UnsignedOfLength(long long v, const std::string& length) {
  const auto u = static_cast<unsigned long long>(v);
  if (length == "hh") return static_cast<unsigned char>(u);
  if (length == "h") return static_cast<std::uint16_t>(u);
  if (length == "ll") return u;
  return static_cast<std::uint32_t>(u);
}

// Formats one argument with its conversion; false when they do not fit.
bool FormatOne(const Conversion& c, const FormatArg& arg, std::string& out) {
  char piece[kFormatBufferSize];
  std::string fmt = "%" + c.flags + c.width + c.precision;
  int n = -1;
  switch (c.type) {
    case 'd':
    case 'i':
      if (arg.kind() != FormatArg::Integer || c.length == "L") return false;
      // The value is already cut to its width and is passed as a long long, so the rebuilt
      // conversion must say "ll" whatever length the format gave. Another length would not match
      // the argument's type.
      fmt += "ll";
      fmt += c.type;
      n = std::snprintf(piece, sizeof piece, fmt.c_str(), SignedOfLength(arg.integer(), c.length));
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (arg.kind() != FormatArg::Integer || c.length == "L") return false;
      fmt += "ll";
      fmt += c.type;
      n = std::snprintf(piece, sizeof piece, fmt.c_str(),
                        UnsignedOfLength(arg.integer(), c.length));
      break;
    case 'c':
      if (arg.kind() != FormatArg::Integer || !c.length.empty()) return false;
      fmt += 'c';
      n = std::snprintf(piece, sizeof piece, fmt.c_str(),
                        static_cast<int>(static_cast<unsigned char>(arg.integer())));
      break;
    case 's':
      if (arg.kind() != FormatArg::Text || !c.length.empty()) return false;
      fmt += 's';
      n = std::snprintf(piece, sizeof piece, fmt.c_str(), arg.text().c_str());
      break;
    default: {  // e E f F g G
      if (arg.kind() == FormatArg::Text || (!c.length.empty() && c.length != "L" && c.length != "l"))
        return false;
      // Integers are accepted for real conversions too, so 5 with "%f" prints 5.000000. The length
      // is left out of the rebuilt conversion because the value passed is a double.
      const double x = arg.kind() == FormatArg::Real ? arg.real() : static_cast<double>(arg.integer());
      fmt += c.type;
      n = std::snprintf(piece, sizeof piece, fmt.c_str(), x);
      break;
    }
  }
  if (n < 0) return false;
  // When the piece is truncated, n is the length it would have had, which can exceed the buffer,
  // so the stored text is measured instead. A "%c" of value 0 ends the piece at that character.
  out.append(piece, std::strlen(piece));
  return true;
}

// Every box in these functions goes through here, and the answer is whatever the installed user
// interface returns. Callers whose text has no string number pass 0 for n.
int Show(BoxKind kind, int n, std::string text, Owner owner, const char* caption = kAppCaption) {
  MessageRequest m;
  m.kind = kind;
  m.string_number = n;
  m.text = std::move(text);
  m.caption = caption;
  m.owner = owner;
  return UI().Show(m);
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  format = format.substr(0, format.find('\0'));
  std::string out;
  const FormatArg* next = args.begin();
  std::size_t i = 0;
  // The limit is tested only between pieces, so the last piece may overshoot it: 298 characters
  // plus a piece of 299 make 597, which the resize after the loop cuts to 299.
  while (i < format.size() && out.size() < kFormatMax) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    Conversion c;
    const std::size_t end = ParseConversion(format, i, c);
    // No argument is used up here, so in "%p %d" the first argument goes to "%d".
    if (end == 0) {  // not a conversion we format: the '%' stands as written
      out += format[i++];
      continue;
    }
    const bool done = next != args.end() && FormatOne(c, *next, out);
    // A supported conversion uses up its argument even when the two do not fit, which keeps later
    // conversions paired with their own arguments. FormatOne appends nothing when it fails, so the
    // conversion can be copied whole.
    if (next != args.end()) ++next;
    if (!done) out.append(format.substr(i, end - i));
    i = end;
  }
  if (out.size() > kFormatMax) out.resize(kFormatMax);
  return out;
}

std::string MessageText(int n) { return LoadString(n, kMessageTextMax); }

void MessagePlain(int n, Owner owner) { Show(BoxKind::Plain, n, MessageText(n), owner); }

void MessageError(int n, Owner owner) { Show(BoxKind::Error, n, MessageText(n), owner); }

void MessageWarning(int n, Owner owner) { Show(BoxKind::Warning, n, MessageText(n), owner); }

void MessageWarning(int n, const char* arg, Owner owner) {
  Show(BoxKind::Warning, n, FormatString(n, arg), owner);
}

void MessageWarning(int n, std::int32_t arg, Owner owner) {
  Show(BoxKind::Warning, n, FormatString(n, arg), owner);
}

void MessageWarning2(int n, const char* arg1, const char* arg2, Owner owner) {
  Show(BoxKind::Warning, n, FormatString(n, arg1, arg2), owner);
}

void MessageWarning2(int n, const char* arg1, std::int32_t arg2, Owner owner) {
  Show(BoxKind::Warning, n, FormatString(n, arg1, arg2), owner);
}

void MessageInformation(int n, const char* arg, Owner owner) {
  Show(BoxKind::Information, n, FormatString(n, arg), owner);
}

void MessageInformation(int n, std::int32_t arg, Owner owner) {
  Show(BoxKind::Information, n, FormatString(n, arg), owner);
}

int MessageQuestion(int n, Owner owner) { return Show(BoxKind::Question, n, MessageText(n), owner); }

int MessageQuestion(int n, const char* arg, Owner owner) {
  return Show(BoxKind::Question, n, FormatString(n, arg), owner);
}

int MessageQuestionCancel(int n, const char* arg, Owner owner) {
  return Show(BoxKind::QuestionCancel, n, FormatString(n, arg), owner);
}

int MessageWarningCancel(int n, Owner owner) {
  return Show(BoxKind::WarningCancel, n, MessageText(n), owner);
}

void MessageSystemError(int code, Owner owner) {
  // The error code doubles as the string number, so it is limited before the lookup.
  if (code < 0 || code > 88) code = 88;
  Show(BoxKind::SystemError, code, MessageText(code), owner);
}

void MessageSystemText(int n, const std::string& text) { Show(BoxKind::SystemWarning, n, text, 0); }

void MessageDriverError(const char* operation, const char* error_text) {
  const char* op = operation ? operation : "";
  Show(BoxKind::SystemWarning, 0, FormatText("%s - %s", {op, error_text}), 0, op);
}

void MessageStartFailure(unsigned result_plus_6000, const std::string& command) {
  // This must come before the subtraction, which is unsigned and would wrap to a huge value below
  // 6000.
  if (result_plus_6000 < 6000) return;  // not a start result at all
  const unsigned result = result_plus_6000 - 6000;
  if (result >= 32) return;
  // The program's name: the command's first word, from at most 20 characters.
  std::string word = command.substr(0, 20);
  // Without a blank, find answers npos and the whole text is kept. "edit.exe a.txt" gives
  // "edit.exe", and the text handed to the message is "edit.exe -- ".
  word = word.substr(0, word.find(' '));
  word += " -- ";
  int n = 6000 + static_cast<int>(result);
  // The replacement number also reaches the box as its string number, so a result of 20 is shown
  // as 6001 and not 6020.
  if (!HasString(n)) n = 6001;
  Show(BoxKind::Warning, n, FormatString(n, word), 0);
}

void AssertionBox(const char* condition, const char* file, unsigned line) {
  UI().Beep();
  // The condition is passed as an argument and not as part of the format, so a '%' in it, as in "n
  // % 2 == 0", is printed and not parsed.
  const std::string text =
      FormatText("at line %u in file %s: \"%s\"", {line, file, condition});
  // Any answer but Cancel returns to the caller, which carries on after the failed assertion.
  // std::exit runs exit handlers and static destructors, but does not unwind the local objects of
  // the calling functions.
  if (Show(BoxKind::Assertion, 0, text, 0, "ASSERTION FAILURE") == kCancel) std::exit(255);
}

}  // namespace tq
