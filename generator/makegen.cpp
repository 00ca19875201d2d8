// Makefiles and project files of generated applications.
#include "generator/makegen.h"

#include <algorithm>

#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "generator/code_text.h"
#include "generator/output_file.h"
#include "platform/fs.h"

namespace tq {

namespace {

// The whole file; false when it cannot be opened.
bool ReadBytes(const std::string& name, std::string& out) { return platform::ReadFileBytes(name, out); }

// Puts `text` and its NUL into the field at `offset` of `size` bytes; the
// text is cut so that the NUL stays inside the field. After the NUL the
// field keeps the template's bytes, or is zeroed with `zero_rest`. Only
// bytes the template has are touched, so a short template stays short.
void PutField(std::string& bytes, long offset, long size, const std::string& text,
              bool zero_rest = false) {
  const auto at = static_cast<std::size_t>(offset);
  if (at >= bytes.size()) return;
  const std::size_t room = std::min(static_cast<std::size_t>(size), bytes.size() - at);
  const std::size_t len = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  for (std::size_t i = 0; i < room; ++i) {
    if (i < len)
      bytes[at + i] = text[i];
    else if (i == len || zero_rest)
      bytes[at + i] = '\0';
  }
}

bool WriteProjectFile(gen::OutputSet& outputs, const std::string& name, const BuildPlaces& places) {
  const std::string template_path = places.source_dir + "\\" + BuildTemplate(places.compiler);
  std::string bytes;
  if (!ReadBytes(template_path, bytes)) {
    const int code = gen::LastOpenError();
    MessageWarning(kStrUnableToOpenFile, template_path.c_str());
    gen::ShowOpenError(code);
    return false;
  }
  gen::OutputFile out;
  if (!gen::CreateOutput(out, outputs, name + ".prj")) return false;

  PutField(bytes, kPrjIncludeOffset, kPrjIncludeSize,
           places.include_dir + places.source_dir + ";");
  // The bytes after the library path's NUL are zeroed.
  PutField(bytes, kPrjLibraryOffset, kPrjLibrarySize, places.library_dir, true);

  const std::string n8 = NameEight(name), n6 = NameSix(name);
  const std::string entries[kPrjEntryCount] = {n8 + ".CPP", n8 + ".RC", n6 + "DD.CPP",
                                               n6 + "MM.CPP", n8 + ".DEF"};
  for (int i = 0; i < kPrjEntryCount; ++i) {
    // The name is NUL-padded over its whole 13 bytes.
    PutField(bytes, kPrjEntriesOffset + i * kPrjEntrySize, kPrjEntryNameSize, entries[i], true);
  }

  std::string library;
  if (HasString(kStrLibraryName))
    library = LoadString(kStrLibraryName);
  else
    MessageWarning(kStrUnableToLoadString, static_cast<std::int32_t>(kStrLibraryName));
  PutField(bytes, kPrjLibEntryOffset, kPrjLibEntryPathSize, places.source_dir + "\\" + library);

  out.Write(bytes);
  return out.Close();
}

// Whether a value may stand in a makefile line as it is (IsMakefileChar).
// A name with anything else in it is refused rather than written, so
// nothing in it can run.
bool FitsAMakefile(const std::string& value, bool folder) {
  if (value.empty()) return false;
  for (const char ch : value)
    if (!gen::IsMakefileChar(ch, folder)) return false;
  return true;
}

bool WriteMakefile(gen::OutputSet& outputs, const std::string& name, const OutputNames& names,
                   const BuildPlaces& places) {
  const std::pair<std::string, bool> values[] = {
      {name, false},
      {PathWithoutExtension(names.dialog_h), false},
      {PathWithoutExtension(names.frame), false},
      {PathWithoutExtension(names.db), false},
      {PathWithoutExtension(names.in), false},
      {places.source_dir, true}};
  for (const auto& [value, folder] : values) {
    if (FitsAMakefile(value, folder)) continue;
    MessageRequest m;
    m.kind = BoxKind::Warning;
    m.text = "Name " + value + " Cannot Be Written Into A Makefile";
    UI().Show(m);
    return false;
  }
  const std::string template_path = places.source_dir + "\\" + BuildTemplate(places.compiler);
  std::string body;
  if (!ReadBytes(template_path, body)) {
    MessageWarning(kStrUnableToOpenFile, template_path.c_str());
    return false;
  }
  const std::string target = name + ".MAK";
  gen::OutputFile out;
  if (!out.Create(outputs, target)) {
    MessageWarning(kStrUnableToOpenFile, target.c_str());
    return false;
  }
  using E = gen::Emitter;
  const std::string dialog = PathWithoutExtension(names.dialog_h);
  const std::string frame = PathWithoutExtension(names.frame);
  const std::string db = PathWithoutExtension(names.db);
  const std::string in = PathWithoutExtension(names.in);
  out.Print("APPNAME = $name$\nAPPDLG = $dialog$\nAPPM = $frame$\nAPPDB = $db$\nAPPINI = $in$\n"
            "SD = $sd$\n",
            {E::MakeValue("name", name), E::MakeValue("dialog", dialog), E::MakeValue("frame", frame),
             E::MakeValue("db", db), E::MakeValue("in", in), E::MakeValue("sd", places.source_dir)});
  out.Write(body);
  return out.Close();
}

}  // namespace

BuildPlaces BuildPlacesFromSettings(const std::string& source_dir) {
  BuildPlaces p;
  p.compiler = settings::Compiler();
  p.include_dir = settings::CompilerInclude();
  p.library_dir = settings::CompilerLibrary();
  p.source_dir = source_dir.empty() ? std::string(settings::TarquilSource()) : source_dir;
  return p;
}

const char* BuildTemplate(int compiler) {
  switch (compiler) {
    case settings::kBorland:
    case settings::kTurbo: return "TARQUIL.BCC";
    case settings::kMicrosoft:
    case settings::kVisual: return "MAKEFILE.MSC";
    case settings::kWatcom: return "MAKEFILE.WCM";
    case settings::kZortech: return "MAKEFILE.ZTC";
    case settings::kOtherCompiler: return "MAKEFILE.OTH";
    default: return "";
  }
}

bool UsesProjectFile(int compiler) {
  return compiler == settings::kBorland || compiler == settings::kTurbo;
}

bool WriteBuildDescription(gen::OutputSet& outputs, const std::string& name,
                           const OutputNames& names, bool regenerate, const BuildPlaces& places) {
  const bool known = *BuildTemplate(places.compiler) != '\0';
  // The settings map every stored value onto a known compiler; any other
  // code is a fault of the caller.
  TQ_ASSERT(known && "makegen: compiler code outside 1605-1611");
  if (!known) return false;
  if (UsesProjectFile(places.compiler)) {
    if (!regenerate && platform::FileExists(name + ".prj")) return false;
    return WriteProjectFile(outputs, name, places);
  }
  if (!regenerate && platform::FileExists(name + ".MAK")) return false;
  return WriteMakefile(outputs, name, names, places);
}

}  // namespace tq
