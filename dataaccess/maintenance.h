#pragma once
// Maintenance of a data file: writing a changed structure to the disk (the
// header alone, or a restructure that carries the records over through the
// import program) and the template file.
//
// A restructure never leaves the developer without the records: the data
// file, its memo file and its companion files are copied first; the data
// file is re-created empty and the import program fills it from the copy;
// when that fails in any way, the copies go back over the originals, byte
// for byte. A copy is deleted only once its original is whole again.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/registry.h"

namespace tq {

struct RestructureOptions {
  // The import program, started as "PROGRAM COPY NEW".
  std::string program = "ZozErazi";
  // Called again and again while the import program runs, so that the
  // program's messages keep being processed; without it the wait blocks.
  std::function<void()> pump;
  // Once the records are in the new file, the tables of a database server
  // that held the old ones go; false keeps them, for a caller that puts the
  // old file back afterwards (a Save As under another name).
  bool drop_replaced = true;
};

// Carries the records of the file on disk into the file re-created from the
// field list of `edited`. "Unable To Reconfigure File" when the copies cannot
// be made; false when the import program fails, in which case the data,
// memo and companion files are as they were.
bool Restructure(DataFile& edited, const RestructureOptions& options = {});

// The template file's name: the first letter of the data file's extension
// replaced by K; empty without an extension.
std::string TemplateFileName(std::string_view data_path);

// The template file: the data file's header and no records, under the
// template name.
bool WriteTemplateFile(DataFile& file);

}  // namespace tq
