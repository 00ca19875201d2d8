// The passes of a normal generation run. Each pass sets its hook here; a
// hook left empty is a pass this build does not have yet, and the run goes
// on without it.
#include "generator/app_generator.h"
#include "generator/database_pass.h"
#include "generator/menu_pass.h"
#include "generator/window_pass.h"

namespace tq {

const GenerationPasses& StandardPasses() {
  static const GenerationPasses passes = [] {
    GenerationPasses p;
    // A failure to write N.db has been reported; the run goes on without
    // the declarations, as the window pass would.
    p.databases = [](PassContext& ctx) {
      DeclareDatabases(ctx, ctx.options.max_records);
      return true;
    };
    p.menu = RunMenuPass;
    // The window pass also writes the field functions.
    p.windows = RunWindowPass;
    return p;
  }();
  return passes;
}

}  // namespace tq
