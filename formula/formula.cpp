/*
 * Supplies the operator and function names as views of constant tables, spells field references,
 * and adds, finds or removes the marker that sets a formula apart from a fixed choice.
 */
#include "formula/formula.h"

#include <array>
#include <cctype>

#include "common/paths.h"
#include "common/text_rules.h"

namespace tq {
namespace {

using namespace std::string_view_literals;

constexpr std::array kOperators = {
    "("sv,  ")"sv,  "+"sv,  "*"sv,  "-"sv, "/"sv,  "%"sv, "<"sv,  "<="sv, "!="sv,
    "=="sv, ">"sv,  ">="sv, "&&"sv, "!"sv, "||"sv, "^"sv, "<<"sv, ">>"sv,
};

constexpr std::array kFunctions = {
    "abs"sv, "acos"sv, "asin"sv,  "atan"sv, "atan2"sv, "cos"sv, "exp"sv, "log"sv,  "log10"sv,
    "max"sv, "min"sv,  "pow"sv,   "pow10"sv, "rand"sv, "sin"sv, "sqrt"sv, "tan"sv,
};

}  // namespace

// The span views an array of static storage, so a caller may keep it for the whole run.
std::span<const std::string_view> FormulaOperators() { return kOperators; }
std::span<const std::string_view> FormulaFunctions() { return kFunctions; }

std::string FieldReference(std::string_view data_file, std::string_view field) {
  return "FIELD(" + textrules::UpperCase(NameWithExtension(std::string(data_file))) + "," + textrules::UpperCase(field) + ")";
}

bool HasFormulaPrefix(std::string_view text) {
  return textrules::StartsWithNoCase(text, kFormulaPrefix);
}

std::string StripFormulaPrefix(std::string_view text) {
  return std::string(HasFormulaPrefix(text) ? text.substr(kFormulaPrefix.size()) : text);
}

// Does not look for a prefix already there: "Formula:A+1" would come out carrying two, so callers
// pass the bare formula.
std::string WithFormulaPrefix(std::string_view formula) {
  return formula.empty() ? std::string() : std::string(kFormulaPrefix) + std::string(formula);
}

}  // namespace tq
