#include "generator/emitter.h"

#include <array>
#include <cassert>
#include <charconv>

#include "generator/code_text.h"
#include "generator/translate_formula.h"

namespace tq::gen {

RawCode FormulaCode(PassContext& ctx, std::string_view formula) {
  return RawCode(TranslateFormula(ctx, formula));
}

RawCode FormulaExpression(PassContext& ctx, std::string_view text, std::string_view empty,
                          bool after_marker) {
  static constexpr std::string_view kMarker = "Formula:";
  std::string code = TranslateFormula(ctx, text);
  if (after_marker) {
    const std::size_t at = code.find(kMarker);
    if (at != std::string::npos) code.erase(0, at + kMarker.size());
  }
  if (code.find_first_not_of(" \t\r\n") == std::string::npos) code = std::string(empty);
  return RawCode(std::move(code));
}

std::string EscapedFor(Emitter::Kind kind, std::string_view value) {
  switch (kind) {
    case Emitter::Kind::Literal: return CppLiteralText(value);
    case Emitter::Kind::RcString: return RcLiteralText(value);
    case Emitter::Kind::CppPath: return CppPathText(value);
    case Emitter::Kind::RcPath: return RcPathText(value);
    case Emitter::Kind::Comment: return CommentText(value);
    case Emitter::Kind::Identifier: return IdentifierText(value);
    case Emitter::Kind::IncludeName: {
      std::string file;
      for (const char c : value)
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) file += c;
      return file;
    }
    case Emitter::Kind::Words: {
      std::string words;
      for (const char c : value)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
            c == ',' || c == ' ')
          words += c;
      return words;
    }
    case Emitter::Kind::CommandWord: {
      std::string word;
      bool plain = true;
      for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '|') continue;
        word += ch;
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' ||
                          c == '\\' || c == '/' || c == ':');
      }
      if (plain && !word.empty()) return word;
      return '"' + word + '"';
    }
    case Emitter::Kind::MakeValue: {
      std::string kept;
      for (const char c : value)
        if (IsMakefileChar(c, true)) kept += c;
      return kept;
    }
    case Emitter::Kind::Number:
    case Emitter::Kind::Code: return std::string(value);
  }
  return std::string();
}

namespace {

// Letters, digits and "_".
constexpr std::array<bool, 256> kWordChars = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<std::size_t>(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                     (c >= '0' && c <= '9') || c == '_';
  return t;
}();

// Whether a value comes out of its kind's escaping as it went in: letters,
// digits and "_" always do; words also keep commas and blanks; the string
// kinds keep every printable character but the quote, the backslash and
// "?" (a trigraph's start). Most values are such, and are copied as they
// stand.
bool Unchanged(Emitter::Kind kind, std::string_view value) {
  if (kind == Emitter::Kind::CommandWord && value.empty()) return false;   // written as ""
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    // Letters, digits and "_" first, in one test of a table.
    if (kWordChars[c]) continue;
    if (kind == Emitter::Kind::Identifier || kind == Emitter::Kind::CommandWord ||
        kind == Emitter::Kind::MakeValue)
      return false;
    if (kind == Emitter::Kind::Words) {
      if (c == ',' || c == ' ') continue;
      return false;
    }
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\' || c == '?') return false;
  }
  return true;
}

}  // namespace

std::string Filled(std::string_view pattern, std::initializer_list<Emitter::Hole> holes) {
  Emitter e;
  e.Print(pattern, holes);
  return e.Take();
}

void Emitter::Print(std::string_view pattern, std::span<const Hole> holes,
                    std::span<const Hole> more) {
  std::string& out = *out_;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\n') {
      out += kLineEnd;
      at_line_start_ = true;
      ++i;
      continue;
    }
    StartLine();
    if (c != '$') {
      // Plain text up to the next hole or line end, in one piece.
      std::size_t stop = i;
      while (stop < pattern.size() && pattern[stop] != '$' && pattern[stop] != '\n') ++stop;
      out.append(pattern.substr(i, stop - i));
      i = stop;
      continue;
    }
    std::size_t end = i + 1;   // names are short: looked for here, not by a call
    while (end < pattern.size() && pattern[end] != '$') ++end;
    if (end == pattern.size()) end = std::string_view::npos;
    assert(end != std::string_view::npos && "emitter: a hole without its closing $");
    if (end == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    const std::string_view name = pattern.substr(i + 1, end - i - 1);
    i = end + 1;
    if (name.empty()) {
      out += '$';
      continue;
    }
    // The last value of a name counts. Names are a few letters: they are
    // compared here, not through a call per hole.
    const Hole* hole = nullptr;
    for (const std::span<const Hole> list : {more, holes})
      for (std::size_t k = list.size(); k-- > 0 && !hole;) {
        const std::string_view h = list[k].name;
        if (h.size() != name.size() || h[0] != name[0]) continue;
        std::size_t n = 1;
        while (n < h.size() && h[n] == name[n]) ++n;
        if (n == h.size()) hole = &list[k];
      }
    assert(hole && "emitter: a hole without a value");
    if (!hole) continue;
    if (hole->kind == Kind::Number) {
      char digits[24];
      const auto done = std::to_chars(digits, digits + sizeof digits, hole->number);
      char* first = digits;
      if (*first == '-') out += *first++;
      const auto count = static_cast<int>(done.ptr - first);
      if (hole->width > count) out.append(static_cast<std::size_t>(hole->width - count), '0');
      out.append(first, static_cast<std::size_t>(done.ptr - first));
      continue;
    }
    if ((hole->kind == Kind::Code && indent_ == 0) ||
        (hole->kind != Kind::Code && Unchanged(hole->kind, hole->text))) {
      out.append(hole->text);
      continue;
    }
    // A value that runs over lines (raw code of several lines) keeps the
    // indentation of the line it starts on.
    const std::string text = EscapedFor(hole->kind, hole->text);
    for (std::size_t at = 0; at < text.size(); ++at) {
      out += text[at];
      if (text[at] == '\n' && at + 1 < text.size()) out.append(static_cast<std::size_t>(indent_), '\t');
    }
  }
}

}  // namespace tq::gen
