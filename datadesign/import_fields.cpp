#include "datadesign/import_fields.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/messages.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "dataaccess/registry.h"
#include "datafile/aux_file.h"
#include "datafile/strings_datafile.h"
#include "platform/fs.h"

namespace tq {
namespace {

using textrules::EqualsNoCase;
using textrules::UpperCase;

// The common dialogs' flag that keeps the current directory.
constexpr unsigned kOfnNoChangeDir = 0x00000008;

std::string BaseName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A chosen file of the current directory is opened by its bare name: the
// data file object takes paths of at most 79 characters, which a full path
// of the project folder easily passes. A file elsewhere keeps its path.
std::string RelativeToCurrent(const std::string& chosen) {
  const std::size_t cut = chosen.find_last_of("\\/");
  if (cut == std::string::npos) return chosen;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(
      std::filesystem::path(platform::NativePath(chosen.substr(0, cut + 1))), ec);
  if (ec) return chosen;
  const std::filesystem::path current =
      std::filesystem::weakly_canonical(std::filesystem::path(platform::CurrentDirectory()), ec);
  if (ec) return chosen;
  std::string a = folder.string();
  std::string b = current.string();
  while (a.size() > 1 && (a.back() == '/' || a.back() == '\\')) a.pop_back();
  while (b.size() > 1 && (b.back() == '/' || b.back() == '\\')) b.pop_back();
  return EqualsNoCase(a, b) ? chosen.substr(cut + 1) : chosen;
}

// Whether the designer's file type can hold a copied field: its name must
// follow the field name rules within the type's length, and its width the
// type's limits. A field the header writer would refuse later must not
// enter the design, or the design could no longer be accepted.
bool FitsDesigner(const FieldInfo& field, const FieldLimits& limits) {
  if (CheckFieldName(field.name) != 0) return false;
  if (limits.maxNameLength > 0 && static_cast<int>(field.name.size()) > limits.maxNameLength)
    return false;
  if (field.type == TQ_FT_CHAR && limits.maxCharWidth > 0 && field.width > limits.maxCharWidth)
    return false;
  if (field.type == TQ_FT_NUMERIC && limits.maxNumericWidth > 0 &&
      field.width > limits.maxNumericWidth)
    return false;
  return true;
}

}  // namespace

bool ImportFields::ChooseSource(Owner owner) {
  const DriverRegistry registry = LoadDriverRegistry();
  const std::string extension = DefaultDriverExtension();
  FileDialogRequest request;
  request.owner = owner;
  request.title = MessageText(kStrSelectImportFile);
  request.filter = registry.FileFilter(extension);
  request.default_ext = extension.size() > 1 ? extension.substr(1) : std::string();
  request.flags = kOfnNoChangeDir;
  std::string chosen;
  if (!UI().FileDialog(request, chosen) || chosen.empty()) return false;
  return OpenSource(std::move(chosen), owner);
}

bool ImportFields::OpenSource(std::string chosen, Owner owner) {
  source_.reset();
  names_.clear();
  marked_.clear();
  if (EqualsNoCase(BaseName(chosen), BaseName(designer_.OpenedPath()))) {
    MessageWarning(kStrImportItself, owner);
    return false;
  }
  const DriverRegistry registry = LoadDriverRegistry();
  if (const int fault = registry.CheckDataFileName(chosen, DefaultDriverExtension())) {
    MessageWarning(fault, chosen.c_str(), owner);
    return false;
  }
  // Opening a file that is not there would create it.
  if (!platform::FileExists(chosen)) {
    MessageWarning(kStrLinkNonExistent, chosen.c_str(), owner);
    return false;
  }
  const std::string path = RelativeToCurrent(chosen);
  const std::optional<DriverEntry> entry = registry.LookUp(path);
  if (!entry) {
    MessageWarning(kStrNoDllEntry, chosen.c_str(), owner);
    return false;
  }
  auto file = std::make_unique<DataFile>(entry->library, path, false, owner);
  if (!file->Usable()) {
    MessageWarning(kStrUnableToOpenFile, chosen.c_str(), owner);
    return false;
  }
  source_ = std::move(file);
  source_path_ = path;
  source_type_ = entry->type;
  source_primary_ = AuxFile::PrimaryField(path, owner);
  for (const FieldInfo& f : source_->Fields()) names_.push_back(f.name);
  marked_.assign(names_.size(), false);
  return true;
}

std::string ImportFields::Caption() const { return source_type_ + kImportCaptionTail; }

std::string ImportFields::SourceName() const { return BaseName(source_path_); }

void ImportFields::SetMarked(int index, bool marked) {
  if (index < 0 || index >= static_cast<int>(marked_.size())) return;
  marked_[static_cast<std::size_t>(index)] = marked;
}

void ImportFields::MarkOnly(const std::vector<int>& rows) {
  marked_.assign(names_.size(), false);
  for (int row : rows) SetMarked(row, true);
}

bool ImportFields::Import(Owner owner) {
  if (!source_) return false;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (marked_[i] && !ImportOne(names_[i], owner)) return false;
  return true;
}

bool ImportFields::ImportOne(const std::string& name, Owner owner) {
  const std::vector<std::string>& listed = designer_.Fields();
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (EqualsNoCase(listed[i], name)) {
      designer_.ChooseField(static_cast<int>(i));
      return true;
    }

  std::optional<FieldInfo> found;
  for (const FieldInfo& f : source_->Fields())
    if (f.name == name) found = f;
  if (!found) {
    MessageWarning(kStrUnableToFindField, name.c_str(), owner);
    return false;
  }
  FieldInfo copy;
  copy.name = found->name;
  copy.type = found->type;
  copy.width = found->width;
  copy.decimals = found->decimals;
  copy.picture = found->picture;
  copy.indexed = found->indexed;
  if (!FitsDesigner(copy, designer_.Limits()) || !designer_.AppendField(copy)) {
    MessageWarning(kStrUnableToMakeField, name.c_str(), owner);
    return false;
  }

  const std::string upper = UpperCase(name);
  const std::string& target = designer_.OpenedPath();
  if (!source_primary_.empty() && EqualsNoCase(source_primary_, name)) {
    const std::string old = AuxFile::PrimaryField(target, owner);
    if (!old.empty() && !EqualsNoCase(old, name))
      MessageInformation(kStrAlreadyPrimary, old.c_str(), owner);
    AuxFile::SetPrimaryField(target, upper, owner);
  }

  // The block's name is the field list's, in upper case; a default block
  // made from the descriptor labels the field with that name too.
  std::string block_name = upper;
  std::string picture = copy.picture;
  FieldDescriptor descriptor{};
  descriptor.name = block_name.data();
  descriptor.number = designer_.FieldCount();
  descriptor.type = copy.type;
  descriptor.picture = picture.data();
  descriptor.width = static_cast<std::uint16_t>(copy.width);
  descriptor.decimals = static_cast<std::uint8_t>(copy.decimals);
  descriptor.indexed = copy.indexed ? 1 : 0;
  AuxFile::CopyFieldBlock(target, source_path_, upper, descriptor, owner);

  designer_.ChooseField(designer_.FieldCount() - 1);
  return true;
}

void ImportFields::Close() {
  designer_.Design().SetChanged(true);
  source_.reset();
}

bool RunImport(DataFileDesigner& designer, const std::function<void(ImportFields&)>& dialog,
               Owner owner) {
  if (!designer.File()) return false;
  ImportFields import(designer);
  if (!import.ChooseSource(owner)) return false;
  dialog(import);
  import.Close();
  return true;
}

}  // namespace tq
