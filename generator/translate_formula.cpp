// Field references of formulas: FIELD(file,field) becomes FIELD(number,"field").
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

}  // namespace

std::string TranslateFormula(PassContext& ctx, std::string_view formula) {
  std::string out;
  out.reserve(formula.size() + 16);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t call = formula.find(kFieldCall, pos);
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
