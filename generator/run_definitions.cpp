#include "generator/run_definitions.h"

#include "common/text_rules.h"
#include "generator/output_file.h"

namespace tq::gen {

const RunDefinitions::DataFileDefinitions& RunDefinitions::DataFile(const std::string& data_file) {
  const auto found = files_.find(data_file);
  if (found != files_.end()) return found->second;
  DataFileDefinitions& d = files_[data_file];
  d.result = AuxFile::LoadDocument(data_file, d.doc);
  if (d.result == AuxFile::Lookup::Unreadable) d.open_error = LastOpenError();
  // Names compare without regard to case; the first block of a name wins,
  // as in a search of the document.
  const auto& blocks = d.doc.Blocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::string_view name = blocks[i].Name();
    if (!name.empty()) d.blocks.emplace(textrules::UpperCase(name), i);
  }
  return d;
}

AuxFile::Lookup RunDefinitions::Field(const std::string& data_file, std::string_view field,
                                      FieldDefinition& out, int& open_error) {
  const DataFileDefinitions& d = DataFile(data_file);
  open_error = d.open_error;
  if (d.result != AuxFile::Lookup::Found) return d.result;
  if (field.empty()) return AuxFile::Lookup::NoBlock;
  const auto it = d.blocks.find(textrules::UpperCase(field));
  if (it == d.blocks.end()) return AuxFile::Lookup::NoBlock;
  out = ParseFieldDefinition(d.doc.Blocks()[it->second]);
  return AuxFile::Lookup::Found;
}

bool RunDefinitions::IndexedAndUnique(const std::string& data_file, std::string_view field,
                                      Owner owner) {
  const DataFileDefinitions& d = DataFile(data_file);
  return AuxFile::IsIndexedAndUnique(data_file, d.result, d.doc, field, owner);
}

const WindowFile* RunDefinitions::Window(const std::string& path, int& open_error) {
  auto found = windows_.find(path);
  if (found == windows_.end()) {
    WindowEntry entry;
    WindowFile file;
    if (ReadWindowFile(path, file))
      entry.file = std::move(file);
    else
      entry.open_error = LastOpenError();
    found = windows_.emplace(path, std::move(entry)).first;
  }
  open_error = found->second.open_error;
  return found->second.file ? &*found->second.file : nullptr;
}

}  // namespace tq::gen
