#include "generator/emitter.h"

#include <cassert>

#include "generator/code_text.h"
#include "generator/translate_formula.h"

namespace tq::gen {

RawCode FormulaCode(AppGenerator& gen, std::string_view formula) {
  return RawCode(TranslateFormula(gen, formula));
}

std::string EscapedFor(Emitter::Kind kind, std::string_view value) {
  switch (kind) {
    case Emitter::Kind::Literal: return CppLiteralText(value);
    case Emitter::Kind::RcString: return RcLiteralText(value);
    case Emitter::Kind::CppPath: return CppPathText(value);
    case Emitter::Kind::RcPath: return RcPathText(value);
    case Emitter::Kind::Comment: return CommentText(value);
    case Emitter::Kind::Identifier: return IdentifierText(value);
    case Emitter::Kind::Number:
    case Emitter::Kind::Code: return std::string(value);
  }
  return std::string();
}

void Emitter::StartLine() {
  if (!at_line_start_) return;
  out_.append(static_cast<std::size_t>(indent_), '\t');
  at_line_start_ = false;
}

void Emitter::Print(std::string_view pattern, std::initializer_list<Hole> holes) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\n') {
      out_ += "\r\n";
      at_line_start_ = true;
      ++i;
      continue;
    }
    StartLine();
    if (c != '$') {
      out_ += c;
      ++i;
      continue;
    }
    const std::size_t end = pattern.find('$', i + 1);
    assert(end != std::string_view::npos && "emitter: a hole without its closing $");
    if (end == std::string_view::npos) {
      out_.append(pattern.substr(i));
      break;
    }
    const std::string_view name = pattern.substr(i + 1, end - i - 1);
    i = end + 1;
    if (name.empty()) {
      out_ += '$';
      continue;
    }
    const Hole* hole = nullptr;
    for (const Hole& h : holes)
      if (h.name == name) hole = &h;
    assert(hole && "emitter: a hole without a value");
    if (!hole) continue;
    // A value that runs over lines (raw code of several lines) keeps the
    // indentation of the line it starts on.
    const std::string text = EscapedFor(hole->kind, hole->value);
    for (std::size_t at = 0; at < text.size(); ++at) {
      out_ += text[at];
      if (text[at] == '\n' && at + 1 < text.size()) out_.append(static_cast<std::size_t>(indent_), '\t');
    }
  }
}

}  // namespace tq::gen
