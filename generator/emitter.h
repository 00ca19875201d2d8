#pragma once
// Writing generated text: a pattern with named holes, each hole filled with
// a value made safe by the hole's kind.
//
//   Emitter e;
//   e.Print("LPCSTR _szAppName = \"$title$\";\n", {Emitter::Literal("title", title)});
//
// In a pattern "$name$" is a hole and "$$" a dollar sign; "\n" ends a line
// (the emitter writes CR LF) and the next line starts with the current
// indentation. A value is never read as a pattern, so a text holding "$x$"
// stays as it is. Which escaping a text gets follows from the kind of its
// hole alone, so no text of a definition file reaches the output without it:
//   Literal     inside "..." of C++ source
//   RcString    inside "..." of a resource script
//   CppPath     a file path inside "..." of C++ source
//   RcPath      a file path inside "..." of a resource script
//   Comment     the rest of a // comment line
//   Identifier  a C or resource identifier
//   IncludeName a file name inside #include "..." (no escapes there: quotes
//               and control characters are left out)
//   Words       words of a resource statement's list (letters, digits, "_",
//               commas and blanks)
//   Number      a decimal number, with zeros in front up to a width if given
//   CommandWord one word of a program's command line (see EscapedFor)
//   MakeValue   the value of a makefile line (what IsMakefileChar keeps for
//               a folder; anything else is left out)
//   Code        code that is safe already (RawCode)
#include <cstdint>
#include <initializer_list>
#include <string>
#include <span>
#include <string_view>

namespace tq {
struct PassContext;
class GenControl;
}

namespace tq::gen {

// The line end of every generated file, written by the emitter (a "\n" of
// a pattern) and by OutputFile::WriteLine.
inline constexpr std::string_view kLineEnd = "\r\n";

class RawCode;
// The ways in to RawCode: only the functions that translate a definition
// into code make it (the formula translation here, and the control classes,
// which make a control's style expression from its style line and their
// own words).
RawCode FormulaCode(PassContext& ctx, std::string_view formula);
// The expression of a formula text, translated: with `after_marker` only
// what follows "Formula:" when the text holds it; `empty` when nothing but
// blanks is left (a bare marker would leave a hole in the code).
RawCode FormulaExpression(PassContext& ctx, std::string_view text, std::string_view empty,
                          bool after_marker);

// Code that may stand in generated source as it is: a translated formula, a
// style expression.
class RawCode {
 public:
  const std::string& Text() const { return text_; }

 private:
  explicit RawCode(std::string text) : text_(std::move(text)) {}
  friend RawCode FormulaCode(PassContext& ctx, std::string_view formula);
  friend RawCode FormulaExpression(PassContext& ctx, std::string_view text,
                                   std::string_view empty, bool after_marker);
// The expression of a formula text, translated: with `after_marker` only
// what follows "Formula:" when the text holds it; `empty` when nothing but
// blanks is left (a bare marker would leave a hole in the code).
RawCode FormulaExpression(PassContext& ctx, std::string_view text, std::string_view empty,
                          bool after_marker);
  friend class tq::GenControl;
  std::string text_;
};

class Emitter {
 public:
  enum class Kind {
    Literal, RcString, CppPath, RcPath, Comment, Identifier, IncludeName, Words, Number,
    CommandWord, MakeValue, Code
  };
  // A hole's value is looked at, not kept: a Hole lives for one Print call
  // (or as long as the text it names).
  struct Hole {
    std::string_view name;
    Kind kind = Kind::Literal;
    std::string_view text;   // as given; escaped when written
    std::int64_t number = 0;
    int width = 0;           // Number: the fewest digits written
  };
  static Hole Literal(std::string_view name, std::string_view text) {
    return {name, Kind::Literal, text};
  }
  static Hole RcString(std::string_view name, std::string_view text) {
    return {name, Kind::RcString, text};
  }
  static Hole CppPath(std::string_view name, std::string_view path) {
    return {name, Kind::CppPath, path};
  }
  static Hole RcPath(std::string_view name, std::string_view path) {
    return {name, Kind::RcPath, path};
  }
  static Hole Comment(std::string_view name, std::string_view text) {
    return {name, Kind::Comment, text};
  }
  static Hole Identifier(std::string_view name, std::string_view text) {
    return {name, Kind::Identifier, text};
  }
  static Hole IncludeName(std::string_view name, std::string_view file) {
    return {name, Kind::IncludeName, file};
  }
  static Hole Words(std::string_view name, std::string_view text) {
    return {name, Kind::Words, text};
  }
  static Hole Number(std::string_view name, std::int64_t n, int width = 0) {
    return {name, Kind::Number, {}, n, width};
  }
  static Hole CommandWord(std::string_view name, std::string_view word) {
    return {name, Kind::CommandWord, word};
  }
  static Hole MakeValue(std::string_view name, std::string_view value) {
    return {name, Kind::MakeValue, value};
  }
  static Hole Code(std::string_view name, const RawCode& code) {
    return {name, Kind::Code, code.Text()};
  }

  Emitter() : out_(&own_) {}
  // An emitter that adds to `target`.
  explicit Emitter(std::string& target) : out_(&target) {}
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  // Writes the pattern with its holes filled. A hole without a value is a
  // fault of the caller (asserted; the hole stays empty).
  void Print(std::string_view pattern, std::initializer_list<Hole> holes = {}) {
    Print(pattern, std::span<const Hole>(holes.begin(), holes.size()));
  }
  void Print(std::string_view pattern, std::span<const Hole> holes) { Print(pattern, holes, {}); }
  // The same with the holes of `more` after those of `holes`.
  void Print(std::string_view pattern, std::span<const Hole> holes, std::span<const Hole> more);
  void Indent() { ++indent_; }
  void SetIndent(int tabs) { indent_ = tabs > 0 ? tabs : 0; }
  void Outdent() {
    if (indent_ > 0) --indent_;
  }

  const std::string& Text() const { return *out_; }
  std::string Take() { return std::move(*out_); }

 private:
  void StartLine() {
    if (!at_line_start_) return;
    if (indent_ > 0) out_->append(static_cast<std::size_t>(indent_), '\t');
    at_line_start_ = false;
  }
  std::string own_;
  std::string* out_;
  int indent_ = 0;
  bool at_line_start_ = true;
};

// The text a value of a kind becomes.
//
// A CommandWord is read back as the program starters (CreateProcess, the
// POSIX start) and the make launcher read a command line: blanks and tabs
// split words, double quotes group them and are removed, and nothing
// escapes a quote. So what a file name cannot hold and what would end or
// redirect the line (double quotes, "<", ">", "|", control characters) is
// left out, and a word that holds anything but letters, digits and
// "_.-\/:" (a blank, "&", "%", "$", ...) is put in double quotes: it comes
// back as one word, as it was, and a program that hands it on to a shell
// (the launcher quotes each word for it) sees it whole.
std::string EscapedFor(Emitter::Kind kind, std::string_view value);

// The text of one pattern with its holes filled, as Emitter::Print writes it.
std::string Filled(std::string_view pattern, std::initializer_list<Emitter::Hole> holes = {});

}  // namespace tq::gen
