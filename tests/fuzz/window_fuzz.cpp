// Fuzzes the window file reader with arbitrary bytes: loading never fails
// once the file opens, saving what was loaded always works, and after two
// rounds of saving and loading the file stays the same. The exception is a
// file whose saved lines do not all fit the line reader (161 characters),
// or one with a data-file line in its header that reads as a font line:
// there the next load may differ, as the reader's line rules allow.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "common/ui.h"
#include "windowdesign/window_definition.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Answers every question with its first button and shows nothing.
class SilentUI : public tq::UserInterface {
 public:
  int Show(const tq::MessageRequest&) override { return tq::kOk; }
  bool FileDialog(const tq::FileDialogRequest&, std::string&) override { return false; }
  bool Input(tq::Owner, const std::string&, const std::string&, std::string&,
             std::size_t) override {
    return false;
  }
  void Beep() override {}
  std::unique_ptr<tq::Meter> OpenMeter(tq::Owner, long, const std::string&, int) override {
    return nullptr;
  }
};

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool StartsWithFont(std::string_view line) {
  if (line.size() < 5) return false;
  const char* f = "font:";
  for (int i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != f[i]) return false;
  return true;
}

// True when every line of the saved file fits the line reader and no field
// names a data file that the header's reader would take for the font line.
bool ReadsBackExactly(const std::string& bytes, const tq::WindowDefinition& w) {
  for (std::size_t i = 0; i < w.ItemCount(); ++i)
    if (w.Item(i).IsField() && StartsWithFont(w.Item(i).second_text)) return false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos || end - start > 161) return false;
    start = end + 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentUI ui;
  // A private folder; field blocks find no definitions there.
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() /
                   ("window_fuzz_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(d);
    tq::SetUI(&ui);
    return d.string() + "/";
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    return true;
  }();
  (void)cleanup;
  const std::string in = dir + "IN.TQW";
  const std::string saved = dir + "ONE.TQW";
  {
    std::ofstream out(in, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tq::WindowDefinition first;
  Require(first.Load(in));
  Require(first.Save(saved));

  // A save loses what a load does not restore (the table flag of a field
  // whose definition is missing, for one), and table words depend on the
  // neighbours' flags, so the second save is the settled form.
  tq::WindowDefinition second;
  Require(second.Load(saved));
  Require(second.ItemCount() <= first.ItemCount());
  Require(second.Save(saved));
  const std::string settled = ReadAll(saved);

  tq::WindowDefinition third;
  Require(third.Load(saved));
  Require(third.ItemCount() <= second.ItemCount());
  Require(third.Save(saved));
  if (ReadsBackExactly(settled, second)) {
    Require(third.ItemCount() == second.ItemCount());
    Require(ReadAll(saved) == settled);
  }
  return 0;
}
