// Escaping of the texts that go into generated source files.
#include "generator/code_text.h"

namespace tq::gen {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A backslash and the three octal digits of the byte.
void Octal(std::string& out, unsigned char c) {
  out += '\\';
  out += static_cast<char>('0' + (c >> 6));
  out += static_cast<char>('0' + ((c >> 3) & 7));
  out += static_cast<char>('0' + (c & 7));
}

// A character of a C++ literal other than a backslash.
void CppChar(std::string& out, char ch, char previous) {
  const auto c = static_cast<unsigned char>(ch);
  switch (ch) {
    case '"': out += "\\\""; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case '?':
      out += previous == '?' ? "\\?" : "?";
      return;
    default:
      if (IsControl(c))
        Octal(out, c);
      else
        out += ch;
  }
}

// A character of a resource-script literal other than a backslash. The
// script goes through a C preprocessor, so a "?" after a "?" is written as
// its octal escape, which no trigraph can be made of.
void RcChar(std::string& out, char ch, char previous) {
  const auto c = static_cast<unsigned char>(ch);
  if (ch == '"')
    out += "\"\"";
  else if (IsControl(c) || (ch == '?' && previous == '?'))
    Octal(out, c);
  else
    out += ch;
}

// The pairing rule of paths: "\\" is kept, a lone "\" is doubled.
template <class Other>
std::string PathText(std::string_view path, Other other) {
  std::string out;
  out.reserve(path.size() + 8);
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\') {
      out += "\\\\";
      if (i + 1 < path.size() && path[i + 1] == '\\') ++i;
    } else {
      other(out, path[i], i ? path[i - 1] : '\0');
    }
  }
  return out;
}

}  // namespace

std::string CppLiteralText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  char previous = '\0';
  for (char ch : text) {
    if (ch == '\\')
      out += "\\\\";
    else
      CppChar(out, ch, previous);
    previous = ch;
  }
  return out;
}

std::string RcLiteralText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  char previous = '\0';
  for (char ch : text) {
    if (ch == '\\')
      out += "\\\\";
    else
      RcChar(out, ch, previous);
    previous = ch;
  }
  return out;
}

std::string RcPathText(std::string_view path) {
  return PathText(path, [](std::string& out, char ch, char previous) { RcChar(out, ch, previous); });
}

std::string CppPathText(std::string_view path) {
  return PathText(path, [](std::string& out, char ch, char previous) { CppChar(out, ch, previous); });
}

std::string CommentText(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch != '\t' && IsControl(static_cast<unsigned char>(ch))) ch = ' ';
  // A line that ends in a backslash, or in the trigraph of one, would
  // splice the next line into the comment.
  if (out.ends_with('\\') || out.ends_with("?\?/")) out += '.';
  return out;
}

std::string IdentifierText(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == '_';
    if (!ok) ch = '_';
  }
  return out;
}

bool IsMakefileChar(char ch, bool folder) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
    return true;
  if (c == '_' || c == '.' || c == '-' || c == '~') return true;
  return folder && (c == '\\' || c == '/' || c == ':' || c == ' ');
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

}  // namespace tq::gen
