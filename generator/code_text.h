#pragma once
// Text that the generator writes into generated source files.
//
// Every text that comes from a desktop, a definition file or the settings
// (titles, captions, labels, help texts, parameters, file names, user names)
// passes through one of these functions before it lands in generated code,
// so that no such text can end a string literal or a comment early and put
// code of its own into the application:
//   CppLiteralText  inside "..." of C++ source
//   RcLiteralText   inside "..." of a resource script
//   RcPathText      a file path inside "..." of a resource script
//   CommentText     a whole // comment line of C++ source
#include <string>
#include <string_view>

namespace tq::gen {

// For a C++ string literal: backslash and double quote get a backslash in
// front, tab, CR and LF become \t \r \n, every other control character an
// octal escape of three digits, and a "?" after a "?" becomes "\?" so that
// no trigraph forms. A text without those characters comes back unchanged.
std::string CppLiteralText(std::string_view text);

// For a resource-script string: a double quote is written twice, a backslash
// gets a backslash in front, control characters and a "?" after a "?" (a
// trigraph's start) become octal escapes.
std::string RcLiteralText(std::string_view text);

// A file path for a resource-script string. A lone backslash is written
// twice; a pair of backslashes stands for one already escaped and is kept as
// the pair; so C:\APP\X.ICO becomes C:\\APP\\X.ICO and C:\\APP stays as it
// is. Every run of backslashes comes out with an even length, so the closing
// quote can never be escaped. Quotes and control characters as in
// RcLiteralText.
std::string RcPathText(std::string_view path);

// The same pairing rule for a path inside a C++ string literal, with the
// other characters escaped as in CppLiteralText.
std::string CppPathText(std::string_view path);

// For a whole // comment line: control characters (tab excepted) become
// blanks, so the comment cannot end before its line does; a backslash (or
// "??/") at the end gets a "." after it, so the comment does not run on into
// the next line.
std::string CommentText(std::string_view text);

// A resource or C identifier made of a name: every character that is not a
// letter, digit or underscore becomes "_".
std::string IdentifierText(std::string_view text);

// Whether a character may stand in a value of a makefile line as it is.
// Make expands "$" and ends a line at "#"; the shell that runs the rules
// takes ";", "&", "|", quotes, brackets and the like as its own. Letters,
// digits, "_ . - ~" and bytes from 0x80 may; in a folder also the
// separators, ":" and blanks.
bool IsMakefileChar(char c, bool folder);

// ASCII upper case.
std::string UpperText(std::string_view text);

}  // namespace tq::gen
