// Fuzzes the link file reader with arbitrary bytes: loading never fails,
// words stay within their limits, and once saved, a link file loads and
// saves again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/ui.h"
#include "fuzz_support.h"
#include "generator/link_list.h"

namespace {

using tq::fuzz::ReadBytes;
using tq::fuzz::Require;

// Saves the list and answers the bytes written.
std::string SaveAgain(const std::string& name) {
  tq::LinkList links;
  links.Load(name, true);
  Require(links.Save());
  return ReadBytes(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tq::ScriptedUI ui;   // records the messages instead of printing them
  static const std::string name = tq::fuzz::FuzzPath("link_fuzz.lnk");
  tq::fuzz::WriteBytes(name, data, size);
  tq::LinkList links;
  links.Load(name, true);
  for (const tq::LinkRecord& r : links.List())
    for (const std::string* word : {&r.parent_file, &r.parent_field, &r.child_file, &r.child_field})
      Require(!word->empty() && word->size() <= tq::kLinkWordMax);
  Require(links.Save());

  // The first save may turn an older layout into the current one; from then
  // on the file is stable, unless a name begins with the older layout's "["
  // or a line grew past the line limit.
  const std::string first = SaveAgain(name);
  const std::string second = SaveAgain(name);
  bool comparable = first.empty() || first[0] != '[';
  for (std::size_t start = 0, end; comparable && start < first.size(); start = end + 1) {
    end = first.find('\n', start);
    if (end == std::string::npos) break;
    comparable = end - start <= tq::kLinkLineMax;
  }
  if (comparable) Require(first == second);
  return 0;
}
