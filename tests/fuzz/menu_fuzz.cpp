// Fuzzes the menu file reader with arbitrary bytes: reading never fails, the
// values stay within their limits, and a menu that was read writes a file
// that reads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/linefile.h"
#include "common/ui.h"
#include "fuzz_support.h"
#include "menudesign/menu_definition.h"

namespace {

using tq::fuzz::Require;

// Values that a written line carries unchanged: no line break inside, and
// short enough for the line reader.
bool Writable(const tq::MenuDefinition::ItemList& items) {
  for (const tq::MenuItemDefinition& item : items) {
    for (const std::string* s : {&item.text, &item.parameter, &item.help})
      if (s->find_first_of("\r\n") != std::string::npos || s->size() > 150) return false;
    if (!Writable(item.children)) return false;
  }
  return true;
}

void CheckLimits(const tq::MenuDefinition::ItemList& items) {
  for (const tq::MenuItemDefinition& item : items) {
    Require(item.text.size() <= tq::kMenuTextMax);
    Require(item.parameter.size() <= tq::kMenuParameterMax);
    Require(item.security >= 0 && item.security <= tq::kSecurityLevelMax);
    Require(item.action >= 0 && item.action < tq::kKeywordCount);
    CheckLimits(item.children);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tq::ScriptedUI ui;   // records the messages instead of printing them
  static const std::string in_name = tq::fuzz::FuzzPath("menu_fuzz_in.tqm");
  static const std::string out_name = tq::fuzz::FuzzPath("menu_fuzz_out.tqm");
  tq::fuzz::WriteBytes(in_name, data, size);
  tq::MenuDefinition menu;
  {
    tq::LineReader in;
    Require(in.Open(in_name));
    menu.Read(in);
  }
  CheckLimits(menu.Items());
  if (Writable(menu.Items()) && menu.Write(out_name)) {
    tq::MenuDefinition back;
    tq::LineReader in;
    Require(in.Open(out_name));
    back.Read(in);
    Require(back == menu);
  }
  return 0;
}
