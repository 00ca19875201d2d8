// The generation driver: the run order, the meter, the module definition
// file, the main application and frame files from their skeletons, and the
// lock files.
#include "generator/app_generator.h"

#include <algorithm>

#include "common/linefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "dataaccess/app_lock_files.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "generator/field_functions.h"
#include "generator/file_header.h"
#include "generator/makegen.h"
#include "generator/output_file.h"
#include "platform/fs.h"

namespace tq {

namespace {

constexpr char kMeterCaption[] = "Generating Code";
constexpr char kModuleTemplate[] = "MDI.DEF";

void ShowCannotOpen(const std::string& path) {
  const int code = gen::LastOpenError();
  MessageWarning(kStrUnableToOpenFile, path.c_str());
  gen::ShowOpenError(code);
}

// A file of zero bytes: `lead` bytes, then `records` records of 4 bytes.
// A file that cannot be created shows the open error text in an error box
// without caption; the run goes on. True when the file was made.
bool WriteZeroFile(const char* name, std::size_t lead, std::int64_t records) {
  platform::File f;
  if (!f.Create(name)) {
    const int code = gen::LastOpenError();
    MessageRequest m;
    m.kind = BoxKind::Error;
    m.string_number = code;
    m.text = LoadString(code, kMessageTextMax);
    UI().Show(m);
    return false;
  }
  // Written in blocks, so a large user count needs no large buffer.
  static const char zeros[4096] = {};
  std::int64_t left = static_cast<std::int64_t>(lead) + 4 * std::max<std::int64_t>(records, 0);
  while (left > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, sizeof zeros));
    if (f.Write(zeros, n) != static_cast<long>(n)) break;
    left -= static_cast<std::int64_t>(n);
  }
  f.Close();
  return true;
}

}  // namespace

bool Generate(const std::string& name, DesktopFile& desktop, Owner meter_parent,
              const GenerateOptions& options) {
  AppGenerator generator(name, desktop, meter_parent, options);
  return generator.Generate();
}

AppGenerator::AppGenerator(const std::string& name, DesktopFile& desktop, Owner meter_parent,
                           const GenerateOptions& options)
    : name_(name),
      desktop_(desktop),
      meter_parent_(meter_parent),
      source_dir_(options.source_dir.empty() ? std::string(settings::TarquilSource())
                                             : options.source_dir),
      passes_(options.passes ? *options.passes : StandardPasses()),
      files_written_(options.files_written),
      session_(options.session ? *options.session : gen::ProgramSession()) {}

AppGenerator::~AppGenerator() = default;

gen::GenerationSession& gen::ProgramSession() {
  static GenerationSession session;
  return session;
}

PassContext AppGenerator::Context() {
  return PassContext{options_, state_, outputs_, definitions_, session_, run_meter_};
}

std::string AppGenerator::SkeletonPath(const std::string& key_value) const {
  // A name with a directory in it is used as it stands; a bare name is a
  // file of the source directory.
  return ResolveSkeleton(key_value, source_dir_);
}

bool AppGenerator::WriteModuleDefinition() {
  const std::string path = source_dir_ + "\\" + kModuleTemplate;
  LineReader in;
  if (!in.Open(path)) {
    ShowCannotOpen(path);
    return false;
  }
  gen::OutputFile out;
  if (!gen::CreateOutput(out, outputs_, name_ + ".DEF")) return false;
  in.ReadLine();   // the template's first line gives way to the NAME line
  // The module name is a bare word of the definition file: a ";" would
  // start a comment there and a blank end the name, so it is written as an
  // identifier.
  out.Print("NAME\t\t\t\t$name$\n", {gen::Emitter::Identifier("name", name_)});
  while (in.ReadLine()) out.WriteLine(in.LineView());
  return out.Close();
}

namespace {

// Copies a skeleton to `output` line by line, putting the next of
// `replacements` in place of every line that starts with "@" until they are
// used up; each replacement is written followed by CR LF. The meter advances
// after each replaced line; with `stop_on_cancel` a cancel fails the copy.
// False when the skeleton cannot be opened ("Unable To Open File") or the
// output not created ("Unable To Create File").
bool ExpandSkeleton(gen::OutputSet& outputs, RunMeter& meter, const std::string& skeleton,
                    const std::string& output, const std::vector<std::string>& replacements,
                    bool stop_on_cancel) {
  LineReader in;
  if (!in.Open(skeleton)) {
    ShowCannotOpen(skeleton);
    return false;
  }
  gen::OutputFile out;
  if (!gen::CreateOutput(out, outputs, output)) return false;
  std::size_t next = 0;
  bool cancelled = false;
  while (!cancelled && in.ReadLine()) {
    const std::string_view line = in.LineView();
    if (next < replacements.size() && !line.empty() && line.front() == '@') {
      out.WriteLine(replacements[next++]);
      if (stop_on_cancel)
        cancelled = !meter.Check();
      else
        meter.Advance();
    } else {
      out.WriteLine(line);
    }
  }
  return out.Close() && !cancelled;
}

}  // namespace

bool AppGenerator::WriteMainFile() {
  using E = gen::Emitter;
  const std::string title = desktop_.Title();
  // The title lands in a comment and in a string literal, each through its
  // hole: a quote, a backslash or a control character in the title cannot
  // end either early.
  const std::string heading = "// " + title + " Main Application File";
  std::vector<std::string> r;
  r.push_back(gen::Filled("$heading$", {E::Comment("heading", heading)}));
  r.push_back(gen::Filled("#include \"$h$\"", {E::IncludeName("h", options_.names.id_header)}));
  r.push_back(gen::Filled("LPCSTR _szAppName = \"$title$\";", {E::Literal("title", title)}));
  r.push_back(gen::Filled("static BOOL bUseSecurity = $b$;",
                          {E::Identifier("b", state_.SecuritySum() != 0 ? "TRUE" : "FALSE")}));
  r.push_back(gen::Filled("static BOOL bUseCallerId = $b$;",
                          {E::Identifier("b", state_.caller_id_used ? "TRUE" : "FALSE")}));
  r.push_back(gen::Filled("#include \"$h$\"", {E::IncludeName("h", options_.names.db0)}));
  r.push_back(gen::Filled("#include \"$h$\"", {E::IncludeName("h", options_.names.db)}));
  return ExpandSkeleton(outputs_, run_meter_, SkeletonPath(desktop_.Main()), options_.names.main, r, false);
}

bool AppGenerator::WriteFrameFile() {
  using E = gen::Emitter;
  const std::string bitmap = desktop_.MenuBitmap();
  const LogBrush brush = desktop_.MenuBrush();
  const std::string bitmap_name = ResourceName(bitmap, "_BITMAP");
  AddResourceOnce(options_, state_, outputs_, bitmap_name, "BITMAP", bitmap, ".BMP");

  std::vector<std::string> r;
  // Menu formulas (the command dispatch below) call what the field
  // functions call; the includes go in front of the window prototypes.
  r.push_back(FormulaIncludes(options_) +
              gen::Filled("#include \"$h$\"", {E::IncludeName("h", options_.names.dialog_hpp)}));
  // The item list of the menu pass follows the identifier header at once;
  // the placeholder's own line then ends as an empty line.
  r.push_back(gen::Filled("#include \"$h$\"\n", {E::IncludeName("h", options_.names.id_header)}) +
              state_.item_list);
  r.push_back("\t\t\thMenu = LoadMenu(_hInstance, \"AppMenu\");");
  r.push_back(gen::Filled("#include \"$h$\"", {E::IncludeName("h", options_.names.men)}));
  r.push_back(gen::Filled("\t\t\tlpcBitmap = \"$name$\";", {E::Literal("name", bitmap_name)}));
  r.push_back(gen::Filled("\t\t\tlbBrush.lbStyle = $n$;", {E::Number("n", brush.style)}));
  r.push_back(gen::Filled("\t\t\tlbBrush.lbColor = $n$L;",
                          {E::Number("n", static_cast<std::int32_t>(brush.color))}));
  r.push_back(gen::Filled("\t\t\tlbBrush.lbHatch = $n$;", {E::Number("n", brush.hatch)}));
  return ExpandSkeleton(outputs_, run_meter_, SkeletonPath(desktop_.Frame()), options_.names.frame, r, true);
}

std::size_t AppGenerator::WriteLockFiles(std::int32_t max_users) {
  // The lock files start empty on every run, whatever they held: they are
  // written here, after the commit, and never compared.
  std::size_t made = 0;
  if (WriteZeroFile(kLockFileName, 0, state_.declared.Count())) ++made;
  if (WriteZeroFile(kUserFileName, 2, max_users)) ++made;
  return made;
}

bool AppGenerator::Generate() {
  // 1. The menu definition file, and what the desktop fixes for the run.
  std::string menu_file = PathWithoutExtension(desktop_.Menu());
  options_ = RunOptionsFor(name_, desktop_, session_);

  // 2. The meter; closed when this function returns, whatever the way out.
  // The boxes of the run belong to it, so that they stand in front of it.
  meter_ = UI().OpenMeter(meter_parent_, kMeterSteps, kMeterCaption, 0);
  struct CloseMeter {
    std::unique_ptr<Meter>& meter;
    ~CloseMeter() { meter.reset(); }
  } close_meter{meter_};
  BoxOwnerScope boxes(meter_ ? meter_->Window() : 0);
  run_meter_.Attach(meter_.get());
  struct DetachMeter {
    RunMeter& meter;
    ~DetachMeter() { meter.Attach(nullptr); }
  } detach_meter{run_meter_};

  // 3. The module definition file; a missing template does not stop the run.
  WriteModuleDefinition();

  // 4. The build description (the output names are formed with the object).
  if (!run_meter_.Check()) return false;
  WriteBuildDescription(outputs_, name_, options_.names, desktop_.ReGenerate(), BuildPlacesFromSettings(source_dir_));

  // 5.
  menu_file += ".TQM";
  if (!run_meter_.Check()) return false;

  // 6. The menu pass.
  const std::int32_t max_users = desktop_.MaxUsers();
  const std::string icon = desktop_.Icon();
  // The data files are declared first: the menu's formulas ask for file
  // numbers, which must be this run's.
  PassContext context = Context();
  if (passes_.databases && !passes_.databases(context)) return false;
  if (passes_.menu && !passes_.menu(context, menu_file, icon, max_users)) return false;

  // 7. The window pass, with the data files and the field functions.
  if (passes_.windows && !passes_.windows(context)) return false;

  // 8, 9. The main application file and the frame file.
  if (!WriteMainFile()) return false;
  if (!WriteFrameFile()) return false;

  // A data file that could not be declared leaves the program without it:
  // the run has failed, and nothing of it is written.
  if (!state_.declared.undeclared.empty()) return false;

  // The run is whole: its files go to disk, the changed ones only.
  const bool committed = outputs_.Commit();
  std::size_t written = outputs_.Written();

  // 10. The lock files of a multi-user application, beside a whole output.
  if (committed && max_users != 1) written += WriteLockFiles(max_users);
  if (files_written_) *files_written_ = written;
  return committed;
}

}  // namespace tq
