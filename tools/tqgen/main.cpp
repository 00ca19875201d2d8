// tqgen: generates an application's source from its desktop file, or makes
// a new desktop from existing data files (--scaffold).
#include <string>
#include <vector>

#include "generator/tqgen_command.h"
#include "scaffold/scaffold_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (tq::scaffold::WantsScaffold(args)) return tq::scaffold::RunScaffoldCommand(args);
  return tq::RunTqgen(args);
}
