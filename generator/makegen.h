#pragma once
// The build description of a generated application: a project file for the
// two IDE compilers, a makefile for every other compiler, each made from a
// template of the source directory.
//
// Project file (N.prj, from "TARQUIL.BCC"): the template byte for byte with
// these fields replaced (offsets from the start):
//     904  128  include path: CompilerInclude, the source directory, ";", NUL
//    1036  128  library path: CompilerLibrary, NUL, zeros
//    4607  5 x 108  file entries: a 13-byte name, NUL-padded, then 95 bytes of
//               the template; N8.CPP, N8.RC, N6DD.CPP, N6MM.CPP, N8.DEF
//    5147  108  library entry: an 80-byte path (source directory, "\", the
//               library name, NUL), then 28 bytes of the template
// Where a field ends at a NUL, the bytes after it are the template's unless
// said otherwise. A text too long for its field is cut so that its NUL fits.
//
// Makefile (N.MAK): six lines, then the template unchanged:
//   APPNAME = N / APPDLG = N6DD / APPM = N6MM / APPDB = N / APPINI = N / SD = source
#include <string>

#include "common/ui.h"
#include "generator/output_file.h"
#include "generator/pass_context.h"

namespace tq {

// Where a build looks for things, and for which compiler (1605-1611).
struct BuildPlaces {
  int compiler = 0;
  std::string include_dir;   // CompilerInclude
  std::string library_dir;   // CompilerLibrary
  std::string source_dir;    // TarquilSource
};
// The settings in force; a non-empty `source_dir` stands in for TarquilSource.
BuildPlaces BuildPlacesFromSettings(const std::string& source_dir = "");

// The template of a compiler ("TARQUIL.BCC", "MAKEFILE.MSC", ...); empty for
// a code outside 1605-1611.
const char* BuildTemplate(int compiler);
// Whether a compiler builds from a project file (Borland and Turbo).
bool UsesProjectFile(int compiler);

// Project file layout.
inline constexpr long kPrjIncludeOffset = 904;
inline constexpr long kPrjIncludeSize = 128;
inline constexpr long kPrjLibraryOffset = 1036;
inline constexpr long kPrjLibrarySize = 128;
inline constexpr long kPrjEntriesOffset = 4607;
inline constexpr long kPrjEntrySize = 108;
inline constexpr long kPrjEntryNameSize = 13;
inline constexpr int kPrjEntryCount = 5;
inline constexpr long kPrjLibEntryOffset = 5147;
inline constexpr long kPrjLibEntryPathSize = 80;
inline constexpr long kPrjFixedEnd = 5255;

// Writes N.prj or N.MAK for `places.compiler` into `outputs`. With
// `regenerate` off an existing target is left as it is. Failures are shown
// and the run goes on; the answer tells whether a file was made.
bool WriteBuildDescription(gen::OutputSet& outputs, const std::string& name,
                           const OutputNames& names, bool regenerate, const BuildPlaces& places);

}  // namespace tq
