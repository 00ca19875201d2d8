/*
 * Runs the scaffold from the command line: the arguments are parsed, DATA is turned into a list of
 * files, and Survey and then Build work on one Plan. Notes and errors go to stderr, while the
 * links and the result go to stdout with the desktop's path as the last line, so a script can pick
 * it up. Survey has to succeed before Build, because Build works from the plan that Survey filled.
 */
#include "scaffold/scaffold_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/settings.h"
#include "scaffold/scaffold.h"

namespace fs = std::filesystem;

namespace tq::scaffold {
namespace {

const char kUsage[] =
    "usage: tqgen [--ini FILE] [--source DIR] [--into FOLDER] --scaffold DATA NAME\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

void SetIni(const std::string& path) {
#ifdef _WIN32
  _putenv_s("TARQUIL_INI", path.c_str());
#else
  setenv("TARQUIL_INI", path.c_str(), 1);
#endif
}

}  // namespace

// Matches the word at any position, even where it is the value of another option;
// RunScaffoldCommand does the strict parsing.
bool WantsScaffold(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--scaffold") return true;
  return false;
}

int RunScaffoldCommand(const std::vector<std::string>& args) {
  std::string ini, source, into, data, name;
  bool scaffold = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that lacks its value falls through to Usage. --scaffold needs two values, hence
    // its own test of i + 2. A repeated option overwrites the earlier value.
    const bool has_value = i + 1 < args.size();
    if (a == "--ini" && has_value)
      ini = args[++i];
    else if (a == "--source" && has_value)
      source = args[++i];
    else if (a == "--into" && has_value)
      into = args[++i];
    else if (a == "--scaffold" && i + 2 < args.size()) {
      scaffold = true;
      data = args[++i];
      name = args[++i];
    } else
      return Usage();
  }
  if (!scaffold) return Usage();
  std::error_code ec;
  // Set before the settings are asked for the source folder below, so that the chosen file can
  // count there.
  if (!ini.empty()) SetIni(fs::absolute(ini, ec).string());
  if (source.empty()) source = settings::TarquilSource();
  source = fs::absolute(source, ec).string();

  std::vector<std::string> files;
  if (fs::is_directory(data, ec))
    files = DataFilesIn(fs::absolute(data, ec).string());
  else if (fs::is_regular_file(data, ec))
    files.push_back(fs::absolute(data, ec).string());
  else {
    std::fprintf(stderr, "tqgen: no such folder or file: %s\n", data.c_str());
    return 1;
  }
  const std::string app = ApplicationName(name);
  const fs::path project = fs::absolute(into.empty() ? fs::path(app) : fs::path(into) / app, ec);

  Plan plan;
  const bool surveyed = Survey(files, name, project.string(), plan);
  // Printed before the result is tested, so the reasons for leaving files out also appear when the
  // survey fails.
  for (const std::string& note : plan.notes) std::fprintf(stderr, "tqgen: %s\n", note.c_str());
  if (!surveyed) return 1;
  for (const LinkGuess& g : plan.links)
    std::printf("link %s %s -> %s %s%s\n", g.parent.c_str(), g.field.c_str(), g.child.c_str(),
                g.field.c_str(), g.accepted ? "" : " (not taken: the file has a parent already)");
  std::vector<std::string> written;
  if (!Build(plan, source, written)) return 1;
  std::printf("tqgen: %s made in %s: %zu data files, %zu files in all\n", plan.name.c_str(),
              plan.project_dir.c_str(), plan.files.size(), written.size());
  std::printf("%s\n", DesktopPath(plan).c_str());
  return 0;
}

}  // namespace tq::scaffold
