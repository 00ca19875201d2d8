// tqgen: generates an application's source from its desktop file.
#include <string>
#include <vector>

#include "generator/tqgen_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tq::RunTqgen(args);
}
