/*
 * Holds the definition of one field while its dialog is open: it is read from the auxiliary file,
 * changed through the setters and written back on OK. Open fills the lists and values and ends
 * with a snapshot; after that each accepted change goes through Touched, which tells the listener
 * whether anything now differs. The type governs the rest: ChooseType refills the pictures,
 * defaults and selections, and the picture in turn decides the key size rule. Ok must first turn
 * type and picture into stored_, because Definition builds the written block from it.
 */
#include "datadesign/field_dialog.h"

#include <algorithm>
#include <filesystem>

#include "common/messages.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "dataaccess/data_file.h"
#include "dataaccess/registry.h"
#include "datadesign/selections_dialog.h"
#include "datafile/aux_file.h"
#include "datafile/strings_datafile.h"

namespace tq {
namespace {

using textrules::EqualsNoCase;
using textrules::UpperCase;

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The extension with its dot, from the last dot of the file name.
std::string ExtensionOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  const std::size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a directory: "A.B\DATA" has no extension, while
  // "A.B\DATA.DAT" gives ".DAT".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The files of the current directory whose names end in `extension`, in
// the order of a sorted list.
std::vector<std::string> FilesWithExtension(const std::string& extension) {
  std::vector<std::string> names;
  // Every name ends in an empty text, so without this test a path without an extension would list
  // the whole directory.
  if (extension.empty()) return names;
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    // The length test keeps the subtraction from wrapping and leaves out a file named only ".DAT".
    // For "ITEM.DAT" and ".DAT" the compared part starts at 8 - 4 = 4.
    if (name.size() > extension.size() &&
        EqualsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension))
      InsertSorted(names, name);
  }
  return names;
}

// Case counts here, and -1 means absent; callers that need a valid index raise it to 0.
int IndexIn(const std::vector<std::string>& list, const std::string& value) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  return -1;
}

// A formula button's start text: "Formula..." counts as empty.
std::string FormulaStart(const std::string& text) { return text == kFormulaEntry ? std::string() : text; }

}  // namespace

// on_append_ and on_delete_ are indexes into this list, while the definition stores the text:
// index 2 is written as "+". Entry 0, the empty one, stands for no operator and is also the
// fallback for an unknown text.
const std::vector<std::string>& AdjustOperators() {
  static const std::vector<std::string> ops = {"", "-", "+", "*", "/"};
  return ops;
}

// Each entry's text equals its index, and the range 0 to 9 in the security setters relies on there
// being ten entries.
const std::vector<std::string>& SecurityLevels() {
  static const std::vector<std::string> levels = {"0", "1", "2", "3", "4",
                                                  "5", "6", "7", "8", "9"};
  return levels;
}

// Help text, selections, validations and the colour pair are not compared, so the methods that
// change them set edited_ instead. A new value must be covered in one of the two ways, or closing
// the dialog would drop its change without a question.
bool FieldDialogModel::Values::operator==(const Values& o) const {
  return label == o.label && type == o.type && picture == o.picture &&
         index.indexed == o.index.indexed && index.unique == o.index.unique &&
         index.primary == o.index.primary && index.keySize == o.index.keySize &&
         index.keyFilter == o.index.keyFilter && default_value == o.default_value &&
         disable == o.disable && colour_index == o.colour_index &&
         edit_security == o.edit_security && display_security == o.display_security &&
         adjust_file == o.adjust_file && adjust_field == o.adjust_field &&
         on_append == o.on_append && on_delete == o.on_delete;
}

FieldDialogModel::FieldDialogModel(FieldDialogSetup setup) : setup_(std::move(setup)) {}

std::string FieldDialogModel::Caption() const {
  return MessageText(kStrEditFieldCaption) + setup_.data_path;
}

// Gives false when the field's definition cannot be read; the model is then only partly filled and
// must not be used. The order of the steps matters, because choosing the type clears values that
// are loaded after it.
bool FieldDialogModel::Open(Owner owner) {
  // 1. The lists.
  adjust_files_ = FilesWithExtension(ExtensionOfPath(setup_.data_path));
  // These two entries stay last: files added later are inserted at end() - 2, just before them.
  adjust_files_.emplace_back(kAdjustNone);
  adjust_files_.emplace_back(kAdjustBrowse);
  key_filters_ = KeyFilterNames();
  colours_ = ColourPair{kBlack, kWhite};
  colour_index_ = 0;
  edit_security_ = display_security_ = 0;
  // 2. Name and label; 3. key size FULL, no index.
  label_ = Cut(setup_.label, kMaxLabel);
  index_ = IndexOptionState{};
  type_ = kTypeNone;

  // 4. The field's block.
  std::vector<FieldInfo> infos;
  if (setup_.designer_file) infos = setup_.designer_file->Fields();
  std::vector<FieldDescriptor> descriptors;
  for (FieldInfo& f : infos) {
    FieldDescriptor d{};
    // The descriptors point into the strings of infos, which is why the loop takes references and
    // infos must stay unchanged until the definition has been read.
    d.name = f.name.data();
    d.number = f.number;
    d.type = f.type;
    d.picture = f.picture.data();
    d.width = static_cast<std::uint16_t>(f.width);
    d.decimals = static_cast<std::uint8_t>(f.decimals);
    d.indexed = f.indexed ? 1 : 0;
    descriptors.push_back(d);
  }
  FieldDefinition def;
  if (!AuxFile::ReadFieldDefinition(setup_.data_path, setup_.name, descriptors, def, owner))
    return false;
  // A new field keeps the typed text as its label.
  if (!setup_.is_new && !def.label.empty()) label_ = Cut(def.label, kMaxLabel);
  // Remembers the type the DataFile holds for this field now; Ok passes it on when it works out
  // the stored type. A new field finds no match here.
  for (const FieldInfo& f : infos)
    if (EqualsNoCase(f.name, setup_.name)) last_stored_type_ = f.type;
  const int type = DesignerTypeIndexOf(def.displayType);
  if (type != kTypeNone) {
    // Has to come before the stored picture, key, default, disable and selection values, since it
    // clears or resets them for the type.
    ChooseType(type);
    if (!def.picture.empty()) {
      // A stored picture that is not among the type's own joins the list, so the box can show it.
      // SetPicture then applies the rules that depend on it.
      if (IndexIn(pictures_, def.picture) < 0) pictures_.push_back(def.picture);
      SetPicture(def.picture);
    }
  }
  // The list holds segmented keys in their shown form, so the stored text is converted before it
  // is looked up.
  index_.keyFilter = SegmentedKeyShown(def.keyFilter);
  if (!index_.keyFilter.empty() && IndexIn(key_filters_, index_.keyFilter) < 0)
    key_filters_.push_back(index_.keyFilter);
  // Set after the type and picture, whose key size rule works on the same index_ and could
  // otherwise replace the stored size.
  if (!def.keySize.empty()) index_.keySize = def.keySize;
  // The stored options as they were, not as a click on Index would make them.
  index_.indexed = def.indexed && index_.indexEnabled;
  // Unique means nothing without an index, so it is dropped together with it.
  index_.unique = index_.indexed && def.unique;
  if (!def.defaultValue.empty()) AddAndChoose(defaults_, default_, def.defaultValue);
  if (!def.disableWhen.empty()) AddAndChoose(disables_, disable_, def.disableWhen);
  validations_ = def.validations;
  // Adds up how many of the four parts are filled. File "STOCK.DAT" with field "QTY" counts 2 and
  // is loaded; a lone "+" counts 1 and is ignored.
  const int adjust_count = !def.adjustFile.empty() + !def.adjustField.empty() +
                           !def.onAppend.empty() + !def.onDelete.empty();
  if (adjust_count >= 2) {
    adjust_file_ = def.adjustFile;
    if (!adjust_file_.empty() && IndexIn(adjust_files_, adjust_file_) < 0)
      adjust_files_.insert(adjust_files_.end() - 2, adjust_file_);
    adjust_field_ = def.adjustField;
    // Only the stored field is offered at first. The other file is not opened here; its full list
    // is read when a file is chosen.
    if (!adjust_field_.empty()) adjust_fields_ = {adjust_field_};
    // An operator that is not in the list gives -1, which becomes 0, so that Definition can use
    // the index without a check.
    on_append_ = std::max(0, IndexIn(AdjustOperators(), def.onAppend));
    on_delete_ = std::max(0, IndexIn(AdjustOperators(), def.onDelete));
  }
  colour_index_ = def.colorIndex;
  colours_ = ColourPair{static_cast<Colour>(def.foreColor), static_cast<Colour>(def.backColor)};
  edit_security_ = std::max(0, IndexIn(SecurityLevels(), def.editSecurity));
  display_security_ = std::max(0, IndexIn(SecurityLevels(), def.displaySecurity));
  help_ = def.helpText;
  // Removes the type's standard choices that ChooseType put in; the stored entries replace them
  // even when there are none.
  selections_.clear();
  for (const std::string& s : def.selections) InsertSorted(selections_, s);

  // 5. Primary; 6. the snapshot.
  index_.primary = index_.indexed &&
                   EqualsNoCase(AuxFile::PrimaryField(setup_.data_path, owner), setup_.name);
  // Taken last, with the primary mark already set, so that nothing loaded above counts as the
  // user's change.
  snapshot_ = Current();
  edited_ = false;
  return true;
}

FieldDialogModel::Values FieldDialogModel::Current() const {
  // The values are matched by position, so this order must follow the order of the members of
  // Values.
  return Values{label_,         type_,          picture_,          index_,
                default_,       disable_,       colour_index_,     edit_security_,
                display_security_, adjust_file_, adjust_field_,   on_append_,
                on_delete_};
}

// A compared value that is set back to what it was no longer counts as changed, but edited_ stays
// set until the next Open.
bool FieldDialogModel::Changed() const { return edited_ || !(Current() == snapshot_); }

void FieldDialogModel::Touched() {
  if (listener_) listener_(Changed());
}

void FieldDialogModel::SetLabel(std::string label) {
  label_ = Cut(std::move(label), kMaxLabel);
  Touched();
}

void FieldDialogModel::AddAndChoose(std::vector<std::string>& list, std::string& chosen,
                                    const std::string& value) {
  // Keeps the list free of duplicates when the same formula is entered twice.
  if (IndexIn(list, value) < 0) list.push_back(value);
  chosen = value;
}

// An index without a type changes nothing. Otherwise default, disable condition and selections are
// dropped, because they belonged to the former type, and the first picture is taken.
void FieldDialogModel::ChooseType(int index) {
  const DesignerType* t = DesignerTypeAt(index);
  if (!t) return;
  type_ = index;
  defaults_.clear();
  default_.clear();
  selections_.clear();
  disables_.clear();
  disable_.clear();
  // Enabled again before the picture rules run, so that a lock left by the former type does not
  // carry over.
  index_.indexEnabled = true;
  pictures_.assign(t->pictures.begin(), t->pictures.end());
  picture_ = pictures_.empty() ? std::string() : pictures_.front();
  ApplyExtras();
  ApplyPictureRules();
  Touched();
}

bool FieldDialogModel::PictureTyped() const {
  const DesignerType* t = DesignerTypeAt(type_);
  return t && t->pictureTyped;
}

std::string FieldDialogModel::PictureMeaning() const {
  const DesignerType* t = DesignerTypeAt(type_);
  // Only types whose width comes from a numeric picture have a meaning to show; the others give an
  // empty text.
  if (!t || t->widthRule != WidthRule::NumericPicture) return {};
  return NumericPictureMeaning(picture_, setup_.limits.maxNumericWidth);
}

void FieldDialogModel::SetPicture(std::string picture) {
  // Must be worked out before picture_ is overwritten, as it compares the old picture with the new
  // one.
  const bool state_lists = type_ == kTypeState && picture != picture_;
  picture_ = std::move(picture);
  // The state lists follow the picture: codes for "UU", names for "21X".
  if (state_lists) ApplyExtras();
  ApplyPictureRules();
  Touched();
}

void FieldDialogModel::ApplyExtras() {
  const std::vector<std::string> defaults =
      DefaultValueChoices(type_, picture_, setup_.data_path, setup_.position);
  defaults_ = defaults;
  // A default survives a change of picture only if the new choices contain it too.
  if (IndexIn(defaults_, default_) < 0) default_.clear();
  selections_.clear();
  for (const std::string& s : SelectionChoices(type_, picture_)) InsertSorted(selections_, s);
}

void FieldDialogModel::ApplyPictureRules() {
  // Without a type there is no picture to derive a key size from.
  if (type_ == kTypeNone) return;
  index_.ApplyKeySizeRule(KeySizeFor(type_, picture_, setup_.limits));
}

void FieldDialogModel::SetIndexed(bool on) {
  index_.SetIndexed(on, type_);
  // Switching the index on may bring a key filter of its own, which the list must contain to show
  // it.
  if (index_.keyFilter.size() && IndexIn(key_filters_, index_.keyFilter) < 0)
    key_filters_.push_back(index_.keyFilter);
  Touched();
}

void FieldDialogModel::SetUnique(bool on) {
  // Without an index the call is ignored and the listener hears nothing.
  if (!index_.indexed) return;
  index_.unique = on;
  Touched();
}

void FieldDialogModel::SetPrimary(bool on, Owner owner) {
  if (!index_.indexed) return;
  // Tells the user only when the mark is being switched on and another field holds it. The message
  // does not stop the change; the mark reaches the auxiliary file in Ok.
  if (on && !index_.primary) {
    const std::string other = AuxFile::PrimaryField(setup_.data_path, owner);
    if (!other.empty() && !EqualsNoCase(other, setup_.name))
      DatafileInformation(kStrAlreadyPrimary, other.c_str(), owner);
  }
  index_.primary = on;
  Touched();
}

void FieldDialogModel::SetKeySize(std::string text) {
  index_.keySize = std::move(text);
  Touched();
}

void FieldDialogModel::SetKeyFilter(std::string text) {
  index_.keyFilter = std::move(text);
  Touched();
}

bool FieldDialogModel::KeyFilterIsSegmented() const { return IsSegmentedKey(index_.keyFilter); }

void FieldDialogModel::KeyFilterButton(const FormulaRunner& formula) {
  // A segmented key is not a formula, so the formula editor is not offered for it.
  if (!formula || KeyFilterIsSegmented()) return;
  const std::optional<std::string> result = formula(index_.keyFilter);
  if (!result) return;
  std::string text = *result;
  // The key filter is kept without the formula prefix; the test matches only at the very start of
  // the text.
  if (text.rfind(kFormulaPrefix, 0) == 0) text.erase(0, kFormulaPrefix.size());
  SetKeyFilter(text);
}

void FieldDialogModel::SetSegmentedKey(const std::string& shown) {
  // Shown with its ")" in the dialog; the stored form ends in ",".
  const std::string stored = SegmentedKeyStored(shown);
  // Going to the stored form and back gives the same text that Open shows for this key, so it is
  // found in the list again.
  const std::string display = SegmentedKeyShown(stored);
  if (IndexIn(key_filters_, display) < 0) key_filters_.push_back(display);
  SetKeyFilter(display);
}

std::vector<std::pair<std::string, int>> FieldDialogModel::SegmentFields() const {
  std::vector<std::pair<std::string, int>> out;
  if (!setup_.designer_file) return out;
  // The field itself is left out. The names come from the open DataFile, so fields added in this
  // design can be chosen too.
  for (const FieldInfo& f : setup_.designer_file->Fields())
    if (!EqualsNoCase(f.name, setup_.name)) out.emplace_back(UpperCase(f.name), f.width);
  return out;
}

void FieldDialogModel::SetDefaultValue(std::string text) {
  default_ = Cut(std::move(text), kMaxFormulaBox);
  Touched();
}

void FieldDialogModel::DefaultValueButton(const FormulaRunner& formula) {
  if (!formula) return;
  const std::optional<std::string> result = formula(FormulaStart(default_));
  // No result means the formula editor was cancelled and the old default stays; an empty result
  // clears it.
  if (!result) return;
  if (result->empty())
    default_.clear();
  else
    AddAndChoose(defaults_, default_, Cut(*result, kMaxFormulaBox));
  Touched();
}

void FieldDialogModel::SetDisableWhen(std::string text) {
  disable_ = Cut(std::move(text), kMaxFormulaBox);
  Touched();
}

void FieldDialogModel::DisableWhenButton(const FormulaRunner& formula) {
  if (!formula) return;
  const std::optional<std::string> result = formula(FormulaStart(disable_));
  // As with the default value, no result keeps the condition and an empty one removes it.
  if (!result) return;
  if (result->empty())
    disable_.clear();
  else
    AddAndChoose(disables_, disable_, Cut(*result, kMaxFormulaBox));
  Touched();
}

void FieldDialogModel::SetSelections(const std::vector<std::string>& entries) {
  selections_.clear();
  for (const std::string& s : entries) InsertSorted(selections_, s);
  edited_ = true;
  Touched();
}

void FieldDialogModel::SetValidations(const std::vector<std::string>& entries) {
  // Kept in the order given, unlike the selections, which are sorted.
  validations_ = entries;
  edited_ = true;
  Touched();
}

void FieldDialogModel::HelpTextButton(Owner owner) {
  // Edited in a copy, so a cancelled input leaves the help text as it was.
  std::string text = help_;
  if (!UI().Input(owner, MessageText(kStrEditHelpText), MessageText(kStrHelpTextPrompt), text,
                  kMaxHelpText))
    return;
  help_ = Cut(text, kMaxHelpText);
  edited_ = true;
  Touched();
}

bool FieldDialogModel::ChooseColour(int index, ColourChooser& chooser, Owner owner) {
  // The index moves only after the entry was applied, so that it keeps matching the colour pair.
  if (!ApplyColourEntry(index, colours_, chooser, owner)) return false;
  colour_index_ = index;
  edited_ = true;
  Touched();
  return true;
}

void FieldDialogModel::SetEditSecurity(int level) {
  // Definition uses the level as an index without a further check, so a value outside the list
  // must never be stored.
  if (level < 0 || level > 9) return;
  edit_security_ = level;
  Touched();
}

void FieldDialogModel::SetDisplaySecurity(int level) {
  if (level < 0 || level > 9) return;
  display_security_ = level;
  Touched();
}

// True means that there are fields to choose from. False covers a bad index, the "none" entry, a
// cancelled or refused file name, and a file that yielded no fields.
bool FieldDialogModel::ChooseAdjustFile(int index, Owner owner) {
  if (index < 0 || index >= static_cast<int>(adjust_files_.size())) return false;
  const std::string choice = adjust_files_[static_cast<std::size_t>(index)];
  if (choice == kAdjustNone) {
    adjust_file_.clear();
    adjust_field_.clear();
    adjust_fields_.clear();
    Touched();
    return false;
  }
  std::string file = choice;
  if (choice == kAdjustBrowse) {
    const DriverRegistry registry = LoadDriverRegistry();
    const std::string extension = DefaultDriverExtension();
    FileDialogRequest request;
    request.owner = owner;
    request.title = MessageText(kStrSelectAdjustFile);
    request.filter = registry.FileFilter(extension);
    // The dialog takes the extension without its dot: ".DAT" becomes "DAT", and a lone dot or
    // nothing gives an empty text.
    request.default_ext = extension.size() > 1 ? extension.substr(1) : std::string();
    if (!UI().FileDialog(request, file) || file.empty()) return false;
    if (const int fault = registry.CheckDataFileName(file, extension)) {
      MessageWarning(fault, file.c_str(), owner);
      return false;
    }
    if (IndexIn(adjust_files_, file) < 0) adjust_files_.insert(adjust_files_.end() - 2, file);
  }
  adjust_file_ = file;
  // The field belonged to the former file. The new file stays chosen even if its fields cannot be
  // read below.
  adjust_field_.clear();
  FillAdjustFields(owner);
  Touched();
  return !adjust_fields_.empty();
}

void FieldDialogModel::FillAdjustFields(Owner owner) {
  adjust_fields_.clear();
  DataFile* own = setup_.designer_file;
  // The file under design is recognised by its name without the directory and ignoring case, so
  // "C:\DB\ITEM.DAT" matches "item.dat". Its fields come from the open DataFile, which also has
  // those not yet written.
  if (own && EqualsNoCase(BaseNameOf(own->Path()), BaseNameOf(adjust_file_))) {
    for (const FieldInfo& f : own->Fields()) adjust_fields_.push_back(UpperCase(f.name));
    return;
  }
  const std::optional<DriverEntry> entry = DriverForFile(adjust_file_);
  if (!entry) {
    MessageWarning(kStrNoDllEntry, adjust_file_.c_str(), owner);
    return;
  }
  // Reading a file that is not there would create it: it must exist.
  if (!std::filesystem::exists(adjust_file_)) {
    MessageWarning(kStrUnableToOpenFile, adjust_file_.c_str(), owner);
    return;
  }
  DataFile other(entry->library, adjust_file_, false, owner);
  if (!other.Usable()) {
    MessageWarning(kStrUnableToOpenFile, adjust_file_.c_str(), owner);
    return;
  }
  for (const FieldInfo& f : other.Fields()) adjust_fields_.push_back(UpperCase(f.name));
}

void FieldDialogModel::SetAdjustField(std::string field) {
  adjust_field_ = std::move(field);
  Touched();
}

void FieldDialogModel::SetOnAppend(int op) {
  if (op < 0 || op >= static_cast<int>(AdjustOperators().size())) return;
  on_append_ = op;
  Touched();
}

void FieldDialogModel::SetOnDelete(int op) {
  if (op < 0 || op >= static_cast<int>(AdjustOperators().size())) return;
  on_delete_ = op;
  Touched();
}

// Valid only after Ok has set stored_, which supplies the base type, width, decimals and picture.
FieldDefinition FieldDialogModel::Definition() const {
  FieldDefinition def;
  def.name = UpperCase(setup_.name);
  def.label = label_;
  def.baseType = stored_.baseKeyword;
  def.width = stored_.width;
  def.decimals = stored_.decimals;
  const DesignerType* t = DesignerTypeAt(type_);
  // Without a chosen type the field is written with the display type of the character type.
  def.displayType = t ? std::string(t->displayType) : std::string(DesignerTypeAt(kTypeChar)->displayType);
  def.picture = stored_.picture;
  def.indexed = index_.indexed;
  def.unique = index_.unique;
  // The key size box holds text; the number written is worked out from it and the stored width.
  def.keySize = std::to_string(StoredKeySize(index_.keySize, stored_.width));
  def.keyFilter = IsSegmentedKey(index_.keyFilter) ? SegmentedKeyStored(index_.keyFilter)
                                                   : index_.keyFilter;
  def.defaultValue = default_;
  def.disableWhen = disable_;
  def.validations = validations_;
  def.adjustFile = UpperCase(adjust_file_);
  def.adjustField = UpperCase(adjust_field_);
  // The setters and Open keep these indexes within their lists, so no check is needed here.
  def.onAppend = AdjustOperators()[static_cast<std::size_t>(on_append_)];
  def.onDelete = AdjustOperators()[static_cast<std::size_t>(on_delete_)];
  def.colorIndex = colour_index_;
  def.foreColor = static_cast<std::int32_t>(colours_.fore);
  def.backColor = static_cast<std::int32_t>(colours_.back);
  def.editSecurity = SecurityLevels()[static_cast<std::size_t>(edit_security_)];
  def.displaySecurity = SecurityLevels()[static_cast<std::size_t>(display_security_)];
  def.helpText = help_;
  def.selections = selections_;
  return def;
}

bool FieldDialogModel::Ok(Owner owner) {
  StoredField stored;
  // Worked out in a local, so a refused type or picture leaves stored_ as it was and the auxiliary
  // file unwritten.
  if (!StoredFieldOf(type_, picture_, setup_.limits, last_stored_type_, stored, owner))
    return false;
  // Must precede the call of Definition, which reads it. The primary mark is passed separately
  // because the definition does not carry it.
  stored_ = stored;
  return AuxFile::WriteFieldDefinition(setup_.data_path, Definition(), index_.primary, owner);
}

// Only gives the decision and writes nothing: on Store the caller still has to run Ok. An
// unchanged field closes without a question, and any answer but Yes or No keeps the dialog open.
FieldDialogModel::CloseAction FieldDialogModel::AskClose(Owner owner) {
  if (!Changed()) return CloseAction::Discard;
  switch (MessageQuestionCancel(kStrFieldHasChanged, setup_.name.c_str(), owner)) {
    case kYes: return CloseAction::Store;
    case kNo: return CloseAction::Discard;
    default: return CloseAction::Stay;
  }
}

}  // namespace tq
