#pragma once
// Message boxes whose text is a numbered string, formatted with printf rules.
// The caption is "Tarquil For Windows!"; a box without owner is task-modal.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/ui.h"

namespace tq {

extern const char kAppCaption[];   // "Tarquil For Windows!"

// Message texts take at most 99 characters of their string; a formatted
// text holds at most 299 characters (a 300-character buffer).
constexpr std::size_t kMessageTextMax = 99;
constexpr std::size_t kFormatBufferSize = 300;

// One argument of a formatted text: a text or a number. Texts are copied, so
// a temporary string may be passed; a null pointer counts as an empty text.
class FormatArg {
 public:
  enum Kind { Text, Integer, Real };
  FormatArg(const char* text) : kind_(Text), text_(text ? text : "") {}
  FormatArg(std::string_view text) : kind_(Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Text), text_(text) {}
  template <std::integral T>
  FormatArg(T n) : kind_(Integer), integer_(static_cast<long long>(n)) {}
  FormatArg(double x) : kind_(Real), real_(x) {}

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  long long integer() const { return integer_; }
  double real() const { return real_; }

 private:
  Kind kind_;
  std::string text_;
  long long integer_ = 0;
  double real_ = 0;
};

// Formats `format` with printf rules into at most 299 characters. Only the
// format's own conversions are honoured and each takes the next argument
// converted to the width the conversion names (none and `l` are 32 bits,
// `h` 16, `hh` 8, `ll` 64), so the caller's types never have to match. A
// conversion without a fitting argument, and one that is not supported
// (`%n`, `%p`, `*` widths), is copied as it stands; the format ends at its
// first NUL.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

// The string with number n cut to its message length (99 characters).
std::string MessageText(int n);

// The string with number n (at most 99 characters) formatted with the
// arguments into at most 299 characters.
template <class... Args>
std::string FormatString(int n, const Args&... args) {
  return FormatText(MessageText(n), {FormatArg(args)...});
}

void MessagePlain(int n, Owner owner = 0);
void MessageError(int n, Owner owner = 0);
void MessageWarning(int n, Owner owner = 0);
void MessageWarning(int n, const char* arg, Owner owner = 0);
void MessageWarning(int n, std::int32_t arg, Owner owner = 0);
void MessageWarning2(int n, const char* arg1, const char* arg2, Owner owner = 0);
void MessageWarning2(int n, const char* arg1, std::int32_t arg2, Owner owner = 0);
void MessageInformation(int n, const char* arg, Owner owner = 0);
void MessageInformation(int n, std::int32_t arg, Owner owner = 0);
int MessageQuestion(int n, Owner owner = 0);                           // kYes / kNo
int MessageQuestion(int n, const char* arg, Owner owner = 0);
int MessageQuestionCancel(int n, const char* arg, Owner owner = 0);    // kYes / kNo / kCancel
int MessageWarningCancel(int n, Owner owner = 0);
// The MS-DOS error text with the error's own number (1 to 88; others give 88).
void MessageSystemError(int code, Owner owner = 0);
// A system-modal warning with the fixed caption and a text of its own; `n`
// is the number the text stands for (0 for none).
void MessageSystemText(int n, const std::string& text);
// Error of a data-access driver: a system-modal warning, caption the
// operation, text "%s - %s" (operation, error text).
void MessageDriverError(const char* operation, const char* error_text);

// After starting a program: `result_plus_6000` is the start result plus 6000.
// Results of 32 and above show nothing; otherwise the first word of the
// command (at most 20 characters) and " -- " go into string 6000 + result.
// A result without a string of its own (0, 18 to 31) takes the text of
// 6001, "%s Undefined Error".
void MessageStartFailure(unsigned result_plus_6000, const std::string& command);

// The assertion box: a beep, then "at line %u in file %s: \"%s\"" with the
// caption "ASSERTION FAILURE"; Cancel ends the program with exit code 255.
void AssertionBox(const char* condition, const char* file, unsigned line);

}  // namespace tq

#define TQ_ASSERT(cond) \
  ((cond) ? (void)0 : ::tq::AssertionBox(#cond, __FILE__, __LINE__))
