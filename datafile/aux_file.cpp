// The operations on the auxiliary file of a data file.
#include "datafile/aux_file.h"

#include <vector>

#include "datafile/field_types.h"
#include "datafile/keys.h"
#include "datafile/strings_datafile.h"
#include "common/paths.h"
#include "common/text_rules.h"
#include "platform/fs.h"

namespace tq::AuxFile {
namespace {

using textrules::EqualsNoCase;
using textrules::StartsWithNoCase;

// The colon counts as a separator too, so "C:DATA.DAT" gives 2 and a bare file name gives 0.
std::size_t NamePartStart(std::string_view path) {
  const std::size_t sep = path.find_last_of("\\/:");
  return sep == std::string_view::npos ? 0 : sep + 1;
}

// A missing file and an unreadable one must stay apart: a change may start from an empty document
// for the first, but must stop at the second or it would replace content it never saw.
enum class Loaded { Ok, NoFile, Unreadable };

// Leaves bytes empty unless the answer is Ok, so a partial read never reaches a caller.
Loaded ReadAuxBytes(const std::string& auxPath, std::string& bytes) {
  bytes.clear();
  if (auxPath.empty() || !platform::FileExists(auxPath)) return Loaded::NoFile;
  platform::File f;
  if (!f.Open(auxPath, platform::File::ReadOnly)) return Loaded::Unreadable;
  // Read straight into the text: all of it at once where the file's size
  // says how much that is, then whatever it has grown by.
  const std::int64_t size = f.Seek(0, 2);
  // Finding the size moved the position to the end; without going back, the first read would find
  // nothing.
  if (f.Seek(0, 0) != 0) return Loaded::Unreadable;
  std::size_t have = 0;
  // One byte more than the size leaves room for the read that finds the end. A file of 1000 bytes
  // gets 1001: the first read can fill 1000, the next asks for 1 and gets 0, and nothing is
  // doubled. An empty file or a failed seek starts with 65536.
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) + 1 : std::size_t{1} << 16);
  for (;;) {
    // A full buffer must grow before the next read, since a request for zero bytes would return 0
    // and pass for the end of the file.
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const long n = f.Read(bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      bytes.clear();
      return Loaded::Unreadable;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return Loaded::Ok;
}

Loaded ReadAux(const std::string& auxPath, AuxDocument& doc) {
  std::string bytes;
  const Loaded loaded = ReadAuxBytes(auxPath, bytes);
  // The document is assigned only on Ok; otherwise it stays as the caller passed it in.
  if (loaded == Loaded::Ok) doc = AuxDocument::Parse(bytes);
  return loaded;
}

// NoBlock never comes from here, as it answers a search within a file that was loaded.
Lookup LookupOf(Loaded loaded) {
  switch (loaded) {
    case Loaded::Ok: return Lookup::Found;
    case Loaded::NoFile: return Lookup::NoFile;
    case Loaded::Unreadable: break;
  }
  return Lookup::Unreadable;
}

// Loads for a change: a missing file is an empty document, one that cannot
// be read shows "Unable To Open File: %s" and stops the change.
bool LoadForChange(const std::string& auxPath, AuxDocument& doc, Owner owner) {
  // NoFile counts as success and leaves doc untouched, so callers pass a newly made document.
  if (ReadAux(auxPath, doc) != Loaded::Unreadable) return true;
  DatafileWarning(kStrUnableToOpenFile, auxPath.c_str(), owner);
  return false;
}

// Loads for a question that needs the file: missing or unreadable, it shows
// "Unable To Open File: %s".
bool LoadExisting(const std::string& auxPath, AuxDocument& doc, Owner owner) {
  if (auxPath.empty()) return false;  // a data file without extension has none
  if (ReadAux(auxPath, doc) == Loaded::Ok) return true;
  DatafileWarning(kStrUnableToOpenFile, auxPath.c_str(), owner);
  return false;
}

// Writes the document to a new temporary file beside the auxiliary file and
// puts it in the old one's place with one rename, once it is complete. On any
// failure the temporary file is removed and the old file stays as it was.
bool SaveAux(const std::string& auxPath, const AuxDocument& doc, Owner owner) {
  // Keeps the folder part with its separator: for "C:\DATA\ORDERS.AAT" the pattern is
  // "C:\DATA\CPXXXXXX". Staying in one folder keeps the later rename on one volume.
  const std::string pattern = auxPath.substr(0, NamePartStart(auxPath)) + "CPXXXXXX";
  std::string temp;
  if (!platform::MakeTempName(pattern, temp)) {
    DatafileWarning(kStrUnableToCreateFile, pattern.c_str(), owner);
    return false;
  }
  const std::string bytes = doc.Bytes();
  bool written = false;
  {
    // The inner scope ends the File before the temporary file is removed or renamed below.
    platform::File out;
    // A short write counts as a failure, since a cut-off file must not replace the old one.
    written = out.Open(temp, platform::File::WriteOnly) &&
              out.Write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
  }
  if (!written) {
    platform::RemoveFile(temp);
    DatafileWarning(kStrUnableToCreateFile, temp.c_str(), owner);
    return false;
  }
  // Asked before the replacement because it selects the message: with an old file the failure is
  // reported as one to delete it, without one as a failure to create it.
  const bool existed = platform::FileExists(auxPath);
  if (!platform::ReplaceFile(temp, auxPath)) {
    platform::RemoveFile(temp);
    DatafileWarning(existed ? kStrUnableToDeleteFile : kStrUnableToCreateFile, auxPath.c_str(),
                    owner);
    return false;
  }
  return true;
}

// Descriptor texts are C strings that may be null, and building a std::string from null is
// undefined.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

AuxBlock DefaultBlockFor(const FieldDescriptor& d, std::string_view fallbackName) {
  // The descriptor's own name wins; the fallback serves only when that is null or empty.
  const std::string name = d.name && *d.name ? Text(d.name) : std::string(fallbackName);
  const std::int32_t type = d.type;
  const long width = d.width;
  const bool indexed = d.indexed != 0;
  return AuxBlock::FromTexts(
      DefaultBlockLines(name, FieldTypeName(type), width, Text(d.picture), indexed));
}

// The pointer leads into the caller's span and is valid only as long as the descriptors are.
// Entries without a name are passed over.
const FieldDescriptor* FindDescriptor(std::span<const FieldDescriptor> list,
                                      std::string_view name) {
  for (const FieldDescriptor& d : list)
    if (d.name && EqualsNoCase(d.name, name)) return &d;
  return nullptr;
}

// A name that the block search can find again.
bool UsableName(std::string_view name) {
  // A block's name is read back up to the first comma, so "A,B" would be found only as "A". Line
  // breaks become blanks when written, which changes the name as well.
  return !name.empty() && name.find_first_of(",\r\n") == std::string_view::npos;
}

}  // namespace

std::string AuxiliaryName(std::string_view dataPath) {
  return CompanionName(std::string(dataPath), 'A');
}

Lookup LoadDocument(std::string_view dataPath, AuxDocument& doc) {
  return LookupOf(ReadAux(AuxiliaryName(dataPath), doc));
}

Lookup LoadBytes(std::string_view dataPath, std::string& bytes) {
  return LookupOf(ReadAuxBytes(AuxiliaryName(dataPath), bytes));
}

// Sets out only when the answer is Found; the other answers leave it as it was.
Lookup LookUpFieldDefinition(std::string_view dataPath, std::string_view name,
                             FieldDefinition& out) {
  AuxDocument doc;
  const Lookup loaded = LoadDocument(dataPath, doc);
  if (loaded != Lookup::Found) return loaded;
  const int i = doc.FindBlock(name);
  if (i < 0) return Lookup::NoBlock;
  out = ParseFieldDefinition(doc.Blocks()[static_cast<std::size_t>(i)]);
  return Lookup::Found;
}

bool ReadFieldDefinition(std::string_view dataPath, std::string_view name,
                         std::span<const FieldDescriptor> descriptors, FieldDefinition& out,
                         Owner owner) {
  const std::string aux = AuxiliaryName(dataPath);
  // Checked before anything is read, so an unusable name cannot cause a file to be created.
  if (aux.empty() || !UsableName(name)) return false;
  AuxDocument doc;
  bool changed = false;
  switch (ReadAux(aux, doc)) {
    case Loaded::Unreadable:
      DatafileWarning(kStrUnableToOpenFile, aux.c_str(), owner);
      return false;
    case Loaded::NoFile:
      for (const FieldDescriptor& d : descriptors)
        if (d.name && *d.name) doc.AppendBlock(DefaultBlockFor(d, {}));
      changed = true;
      break;
    case Loaded::Ok:
      break;
  }
  // Searched even after the file has just been filled from the descriptors, because the wanted
  // field need not be among them.
  int i = doc.FindBlock(name);
  if (i < 0) {
    const FieldDescriptor* d = FindDescriptor(descriptors, name);
    doc.AppendBlock(d ? DefaultBlockFor(*d, name)
                      : AuxBlock::FromTexts(DefaultBlockLines(name, "CHAR", 20, "20X", false)));
    // The new block is the last one, so its index is known without another search.
    i = static_cast<int>(doc.Blocks().size()) - 1;
    changed = true;
  }
  // A field that already had its block costs no write. When the save fails, out is left alone, so
  // the caller never gets a definition that is not in the file.
  if (changed && !SaveAux(aux, doc, owner)) return false;
  out = ParseFieldDefinition(doc.Blocks()[static_cast<std::size_t>(i)]);
  return true;
}

bool WriteFieldDefinition(std::string_view dataPath, const FieldDefinition& def, bool primary,
                          Owner owner) {
  const std::string aux = AuxiliaryName(dataPath);
  if (aux.empty() || !UsableName(def.name)) return false;
  AuxDocument doc;
  if (!LoadForChange(aux, doc, owner)) return false;
  // The line made here has no flag, so one set earlier is dropped; SetPrimaryField carries it over
  // instead.
  if (primary) doc.SetPrimaryLine(PrimaryLineText(def.name));
  // Built from the definition alone; no text of the old block is carried over.
  AuxBlock block = AuxBlock::FromTexts(FieldDefinitionLines(def));
  const int i = doc.FindBlock(def.name);
  if (i >= 0)
    doc.ReplaceBlock(static_cast<std::size_t>(i), std::move(block));
  else
    doc.AppendBlock(std::move(block));
  return SaveAux(aux, doc, owner);
}

bool AppendDefaultBlock(std::string_view dataPath, std::string_view name,
                        std::string_view typeName, long width, std::string_view picture,
                        bool indexed, Owner owner) {
  const std::string aux = AuxiliaryName(dataPath);
  if (aux.empty()) return false;
  AuxDocument doc;
  if (!LoadForChange(aux, doc, owner)) return false;
  doc.AppendBlock(AuxBlock::FromTexts(DefaultBlockLines(name, typeName, width, picture, indexed)));
  return SaveAux(aux, doc, owner);
}

bool CopyFieldBlock(std::string_view targetDataPath, std::string_view sourceDataPath,
                    std::string_view name, const FieldDescriptor& descriptor, Owner owner) {
  const std::string target = AuxiliaryName(targetDataPath);
  if (target.empty()) return false;
  const std::string source = AuxiliaryName(sourceDataPath);
  AuxBlock block;
  AuxDocument from;
  // The source is settled before the target is loaded, so a failure here leaves the target file
  // untouched. A source path without extension gives an empty name, which reads as NoFile and
  // leads to the default block.
  switch (ReadAux(source, from)) {
    case Loaded::NoFile:
      block = DefaultBlockFor(descriptor, name);
      break;
    case Loaded::Unreadable:
      DatafileWarning(kStrUnableToOpenFile, source.c_str(), owner);
      return false;
    case Loaded::Ok: {
      const int i = from.FindBlock(name);
      if (i < 0) {
        DatafileWarning(kStrCannotFindField, std::string(name).c_str(), owner);
        return false;
      }
      block = from.Blocks()[static_cast<std::size_t>(i)];
      break;
    }
  }
  AuxDocument doc;
  if (!LoadForChange(target, doc, owner)) return false;
  doc.AppendBlock(std::move(block));
  return SaveAux(target, doc, owner);
}

bool DeleteFieldBlock(std::string_view dataPath, std::string_view name, Owner owner) {
  const std::string aux = AuxiliaryName(dataPath);
  AuxDocument doc;
  // Uses LoadExisting so that a deletion never creates a file: a missing one shows the message and
  // fails.
  if (!LoadExisting(aux, doc, owner)) return false;
  const int i = doc.FindBlock(name);
  // A field without a block is already in the wanted state, so this is success and saves a write.
  if (i < 0) return true;
  doc.RemoveBlock(static_cast<std::size_t>(i));
  return SaveAux(aux, doc, owner);
}

namespace {

// The primary line of an existing file; a missing file has none.
bool ReadPrimary(std::string_view dataPath, PrimaryLineInfo& info, Owner owner) {
  // False comes only from an unreadable file. Without a file or a primary line, info keeps its
  // initial values and the answer is true.
  const std::string aux = AuxiliaryName(dataPath);
  AuxDocument doc;
  switch (ReadAux(aux, doc)) {
    case Loaded::NoFile:
      return true;
    case Loaded::Unreadable:
      DatafileWarning(kStrUnableToOpenFile, aux.c_str(), owner);
      return false;
    case Loaded::Ok:
      break;
  }
  if (doc.HasPrimaryLine()) info = ParsePrimaryLine(doc.PrimaryLine());
  return true;
}

}  // namespace

std::string PrimaryField(std::string_view dataPath, Owner owner) {
  PrimaryLineInfo info;
  // The result can be ignored, because on failure info still holds its initial values and the
  // message has been shown.
  ReadPrimary(dataPath, info, owner);
  return info.name;
}

int WirelessFlag(std::string_view dataPath, Owner owner) {
  PrimaryLineInfo info;
  ReadPrimary(dataPath, info, owner);
  return info.wireless;
}

bool SetPrimaryField(std::string_view dataPath, std::string_view name, Owner owner) {
  const std::string aux = AuxiliaryName(dataPath);
  if (aux.empty()) return false;
  AuxDocument doc;
  if (!LoadForChange(aux, doc, owner)) return false;
  // The flag must be taken from the old line before that line is replaced.
  const int flag = doc.HasPrimaryLine() ? ParsePrimaryLine(doc.PrimaryLine()).wireless : 0;
  doc.SetPrimaryLine(PrimaryLineText(name, flag));
  return SaveAux(aux, doc, owner);
}

bool SetWirelessFlag(std::string_view dataPath, int flag, Owner owner) {
  const std::string aux = AuxiliaryName(dataPath);
  if (aux.empty()) return false;
  AuxDocument doc;
  if (!LoadForChange(aux, doc, owner)) return false;
  PrimaryLineInfo old;
  if (doc.HasPrimaryLine()) old = ParsePrimaryLine(doc.PrimaryLine());
  // Without a primary line the old flag is 0, so setting 0 on a missing file neither creates nor
  // writes anything.
  if (old.wireless == flag) return true;
  doc.SetPrimaryLine(PrimaryLineText(old.name, flag));
  return SaveAux(aux, doc, owner);
}

bool IndexOptions(std::string_view dataPath, std::string_view name, IndexOptionTexts& out,
                  Owner owner) {
  AuxDocument doc;
  if (!LoadExisting(AuxiliaryName(dataPath), doc, owner)) return false;
  const int i = doc.FindBlock(name);
  if (i < 0) return false;
  out = ParseIndexOptions(doc.Blocks()[static_cast<std::size_t>(i)]);
  return true;
}

namespace {

bool IndexedAndUnique(const IndexOptionTexts& o) {
  // Both are prefix tests without regard to case. "NonUnique" contains "Unique" but does not start
  // with it, so "Index:Yes,NonUnique" gives false.
  return StartsWithNoCase(o.indexed, "Yes") && StartsWithNoCase(o.unique, "Unique");
}

bool IndexedAndUnique(const AuxBlock& block) { return IndexedAndUnique(ParseIndexOptions(block)); }

}  // namespace

bool IsIndexedAndUnique(std::string_view dataPath, std::string_view name, Owner owner) {
  std::string bytes;
  // The result is passed on even when loading failed; the other overload tests it before it looks
  // at the view. The view refers to bytes, which lives until this function returns.
  const Lookup loaded = LoadBytes(dataPath, bytes);
  return IsIndexedAndUnique(dataPath, loaded, AuxView::Parse(bytes), name, owner);
}

bool IsIndexedAndUnique(std::string_view dataPath, Lookup loaded, const AuxView& view,
                        std::string_view name, Owner owner) {
  if (loaded != Lookup::Found) {
    const std::string aux = AuxiliaryName(dataPath);
    if (!aux.empty()) DatafileWarning(kStrUnableToOpenFile, aux.c_str(), owner);
    return false;
  }
  const int i = view.FindBlock(name);
  if (i < 0) {
    DatafileWarning(kStrCannotFindField, std::string(name).c_str(), owner);
    return false;
  }
  return IndexedAndUnique(ParseIndexOptions(view.Block(static_cast<std::size_t>(i))));
}

bool AnyFieldIndexedAndUnique(std::string_view dataPath) {
  AuxDocument doc;
  if (LoadDocument(dataPath, doc) != Lookup::Found) return false;
  for (const AuxBlock& b : doc.Blocks())
    if (IndexedAndUnique(b)) return true;
  return false;
}

bool KeySummary(std::string_view dataPath, PrimaryKeySummary& out, Owner owner) {
  AuxDocument doc;
  if (!LoadExisting(AuxiliaryName(dataPath), doc, owner)) return false;
  if (!doc.HasPrimaryLine()) return false;
  const std::string name = ParsePrimaryLine(doc.PrimaryLine()).name;
  if (name.empty()) return false;
  const int i = doc.FindBlock(name);
  if (i < 0) {
    DatafileWarning(kStrCannotFindField, name.c_str(), owner);
    return false;
  }
  const FieldDefinition def = ParseFieldDefinition(doc.Blocks()[static_cast<std::size_t>(i)]);
  // A segmented key is measured by its segments, not by the field's width, and always counts as
  // "char". Otherwise the base type is lowered, so a stored "CHAR" also gives "char" and the two
  // compare equal.
  if (def.keyFilter.find(kSegmentedKey) != std::string::npos) {
    out = {"char", SegmentSum(def.keyFilter)};
  } else {
    std::string type = def.baseType;
    for (char& c : type) c = textrules::Lower(c);
    out = {std::move(type), def.width};
  }
  return true;
}

}  // namespace tq::AuxFile
