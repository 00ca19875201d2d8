#pragma once
// The frame's settings dialogs as models: the first-run dialog (2900), the
// Directories dialog (1600), the Icon Editor and Custom Editor dialogs
// (2800). The views copy the fields into their controls and back and
// forward the buttons.
#include <string>

#include "common/ui.h"

namespace tq::shell {

// Path and name fields keep at most this many characters.
inline constexpr std::size_t kSettingsFieldMax = 129;

class FirstRunModel {
 public:
  enum Control : int {
    kDialogId = 2900,
    kUserName = 2901,
    kCompanyName = 2902,
    kBorland = 2903,
    kTurbo = 2904,
    kMicrosoft = 2907,
    kVisual = 2909,
    kOther = 2908,    // the other compiler: mingw-w64 through MAKEFILE.OTH
  };
  // The compiler code (1605 to 1608, 1611) of a compiler button, 0 for others.
  static int CompilerOfButton(int control);
  // The button of a compiler code, 0 for a code without one.
  static int ButtonOfCompiler(int code);
  // The compiler chosen when the dialog opens: the other compiler when a
  // mingw-w64 compiler and its make were found, none otherwise.
  static int PreselectedCompiler(bool mingw_found);

  FirstRunModel() = default;
  explicit FirstRunModel(bool mingw_found) : compiler(PreselectedCompiler(mingw_found)) {}

  std::string user_name;
  std::string company_name;
  int compiler = 0;   // none chosen until a button is

  // OK: an empty user name shows "Please Enter Your Name", an empty company
  // "Please Enter Your Company Name or Address", and the dialog stays
  // (false). Otherwise UserName, CompanyName and, when chosen, Compiler are
  // written (true).
  bool Ok(Owner owner);
};

class DirectoriesModel {
 public:
  enum Control : int {
    kDialogId = 1600,
    kInclude = 110,
    kLibrary = 111,
    kDefault = 114,
    kSource = 1216,
  };
  std::string include, library, source;

  // The three settings, with their defaults.
  void Load();
  // The compiler defaults and the standard source directory.
  void Default();
  // Writes the three settings.
  void Ok() const;
};

// Dialog 2800 for either editor setting.
class EditorDialogModel {
 public:
  enum Which { kIconEditor, kCustomEditor };
  enum Control : int { kDialogId = 2800, kField = 200, kBrowse = 138, kDefault = 114, kLabel = 201 };

  explicit EditorDialogModel(Which which) : which_(which) {}

  std::string text;

  const char* Caption() const;        // "Icon Editor" / "Custom File Editor"
  const char* Label() const;          // the field's label
  const char* BrowseTitle() const;    // "Icon Editor Name" / "Custom Editor Name"
  void Load();
  // The file dialog for programs (folder unchanged), starting at the field's
  // text; a choice replaces the text. Answers whether one was made.
  bool Browse(Owner owner);
  void Default();                     // "Workshop" / "Default"
  void Ok() const;

 private:
  Which which_;
};

}  // namespace tq::shell
