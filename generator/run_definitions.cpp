/*
 * Each lookup goes through a cache: the first request for a data file or window reads it and keeps
 * the outcome, failure included, and later requests are answered from memory. Field lookups add a
 * second step, a name table built over the loaded bytes at the first field asked for.
 */
#include "generator/run_definitions.h"

#include "common/text_rules.h"
#include "generator/output_file.h"

namespace tq::gen {

// Folding each character to upper case makes "Name" and "NAME" hash alike, which the table needs
// because NoCaseEqual treats them as one key.
std::size_t RunDefinitions::NoCaseHash::operator()(std::string_view s) const {
  std::size_t h = 14695981039346656037ull & static_cast<std::size_t>(-1);
  for (const char c : s) h = (h ^ static_cast<unsigned char>(textrules::Upper(c))) * 1099511628211ull;
  return h;
}

bool RunDefinitions::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return textrules::EqualsNoCase(a, b);
}

RunDefinitions::DataFileDefinitions& RunDefinitions::Load(const std::string& data_file) {
  const auto found = files_.find(data_file);
  if (found != files_.end()) return found->second;
  // The entry is made before the read, so a failed read is remembered too. The key is the exact
  // spelling: "a.tqb" and "A.TQB" are loaded separately.
  DataFileDefinitions& d = files_[data_file];
  d.result = AuxFile::LoadBytes(data_file, d.bytes);
  if (d.result == AuxFile::Lookup::Unreadable) d.open_error = LastOpenError();
  // The view points into `bytes`, so it is parsed after they are filled, and they must not change
  // afterwards.
  d.view = AuxView::Parse(d.bytes);
  return d;
}

const RunDefinitions::DataFileDefinitions& RunDefinitions::DataFile(const std::string& data_file) {
  return Load(data_file);
}

// `open_error` is set on every path, but `out` only when the result is Found.
AuxFile::Lookup RunDefinitions::Field(const std::string& data_file, std::string_view field,
                                      FieldDefinition& out, int& open_error) {
  DataFileDefinitions& d = Load(data_file);
  open_error = d.open_error;
  if (d.result != AuxFile::Lookup::Found) return d.result;
  if (field.empty()) return AuxFile::Lookup::NoBlock;
  if (!d.blocks_made) {
    // Names compare without regard to case; the first block of a name
    // wins, as in a search of the file.
    d.blocks.reserve(d.view.BlockCount());
    for (std::size_t i = 0; i < d.view.BlockCount(); ++i) {
      const std::string_view name = d.view.BlockName(i);
      // emplace leaves an existing key alone: with blocks CITY, Name, NAME, a search for "name"
      // gives index 1.
      if (!name.empty()) d.blocks.emplace(name, i);
    }
    d.blocks_made = true;
  }
  const auto it = d.blocks.find(field);
  if (it == d.blocks.end()) return AuxFile::Lookup::NoBlock;
  out = ParseFieldDefinition(d.view.Block(it->second));
  return AuxFile::Lookup::Found;
}

bool RunDefinitions::IndexedAndUnique(const std::string& data_file, std::string_view field,
                                      Owner owner) {
  const DataFileDefinitions& d = Load(data_file);
  return AuxFile::IsIndexedAndUnique(data_file, d.result, d.view, field, owner);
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
  // The pointer refers to the cached entry, so it lasts only as long as this object.
  return found->second.file ? &*found->second.file : nullptr;
}

}  // namespace tq::gen
