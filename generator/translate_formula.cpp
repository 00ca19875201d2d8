// Field references of formulas: FIELD(file,field) becomes FIELD(number,"field");
// the quoted texts of a formula are left as they are.
#include "generator/translate_formula.h"

#include "common/messages.h"
#include "common/string_numbers.h"
#include "generator/pass_context.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "generator/database_pass.h"
#include "platform/plain_text.h"

namespace tq {

namespace {

constexpr std::string_view kFieldCall = "FIELD(";

using platform::TrimBlanks;

// The next "FIELD(" at or after `pos` that stands outside the formula's
// quoted texts ("..." and '...', where a backslash escapes the next
// character): inside a quoted text it is text the developer typed, not a
// field reference. `pos` is outside a quoted text.
std::size_t FindFieldCall(std::string_view formula, std::size_t pos) {
  char quote = '\0';
  for (std::size_t i = pos; i < formula.size(); ++i) {
    const char c = formula[i];
    if (quote) {
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (formula.substr(i, kFieldCall.size()) == kFieldCall) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string TranslateFormula(PassContext& ctx, std::string_view formula) {
  std::string out;
  out.reserve(formula.size() + 16);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t call = FindFieldCall(formula, pos);
    if (call == std::string_view::npos) break;
    const std::size_t start = call + kFieldCall.size();
    out.append(formula.substr(pos, start - pos));
    const std::size_t close = formula.find(')', start);
    if (close == std::string_view::npos) {
      // Nothing can be made of the rest: it is left out.
      MessageWarning(kStrInvalidFieldExpression, std::string(formula).c_str());
      return out;
    }
    // The file runs to the first comma, the field from there to the ")".
    const std::string_view args = formula.substr(start, close - start);
    const std::size_t comma = args.find(',');
    const std::string_view file =
        comma == std::string_view::npos ? std::string_view() : TrimBlanks(args.substr(0, comma));
    const std::string_view field =
        comma == std::string_view::npos ? std::string_view() : TrimBlanks(args.substr(comma + 1));
    if (file.empty() || field.empty()) {
      MessageWarning(kStrInvalidFieldExpression, std::string(formula).c_str());
      out.append(args);
    } else {
      const int number = FileNumber(ctx, std::string(file));
      gen::Emitter(out).Print("$n$,\"$field$\"", {gen::Emitter::Number("n", number),
                                                  gen::Emitter::Literal("field", field)});
    }
    pos = close;
  }
  out.append(formula.substr(pos));
  return out;
}

}  // namespace tq
