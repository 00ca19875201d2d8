#pragma once
// The vocabulary of formulas and the "Formula:" marker. A formula is a line of
// text in C++ expression notation; the designer stores it without checking
// and the generator places it into the generated source, replacing field
// references FIELD(FILE.EXT,NAME) and EVAL by generated code.
#include <span>
#include <string>
#include <string_view>

namespace tq {

// Formula lengths where they are stored.
inline constexpr std::size_t kCalcFormulaMax = 129;    // a calculated text
inline constexpr std::size_t kActionFormulaMax = 31;   // a menu action parameter

// The operators the builder offers, in its order (19).
std::span<const std::string_view> FormulaOperators();
// The functions the builder offers, in its order (17).
std::span<const std::string_view> FormulaFunctions();

// The value just entered into the field being validated or computed.
inline constexpr std::string_view kEnteredValue = "EVAL";

// "FIELD(" + file + "," + field + ")": the file reduced to its name and
// extension (no directory), both names in upper case.
std::string FieldReference(std::string_view data_file, std::string_view field);

// Where a list can hold a fixed choice or a formula, a formula carries
// this prefix.
inline constexpr std::string_view kFormulaPrefix = "Formula:";
// True when the text starts with the prefix, letter case ignored.
bool HasFormulaPrefix(std::string_view text);
// The text without a leading prefix (letter case ignored).
std::string StripFormulaPrefix(std::string_view text);
// The prefix and the formula, or the empty text for an empty formula.
std::string WithFormulaPrefix(std::string_view formula);

}  // namespace tq
