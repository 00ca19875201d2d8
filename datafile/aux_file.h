#pragma once
// The auxiliary file beside a data file: the field definitions that the
// driver does not keep. Every reader and writer of it goes through these
// operations. Each takes the data file's path and derives the auxiliary
// file's name; field names are compared in full and without regard to case.
//
// A change is never patched into the file: the whole new content is written
// to a temporary file in the same folder, which then replaces the old file in
// one step. A crash at any moment leaves the old or the new file; a failure
// leaves the old one and shows its message.
#include <span>
#include <string>
#include <string_view>

#include "common/ui.h"
#include "datafile/aux_format.h"
#include "driverabi/field_descriptor.h"

namespace tq {

// The primary field's key: its type and size as the links dialog compares them.
struct PrimaryKeySummary {
  std::string type;
  long size = 0;
};

namespace AuxFile {

// The data file's path with the first character of its extension replaced by
// A; empty when the file name has no extension, which means no auxiliary
// file. (The template file's name, with K, is data access's TemplateFileName.)
std::string AuxiliaryName(std::string_view dataPath);

// The result of reading without side effects.
enum class Lookup { Found, NoFile, Unreadable, NoBlock };

// Loads the auxiliary file of a data file as a document, quietly.
Lookup LoadDocument(std::string_view dataPath, AuxDocument& doc);
// Reads the bytes of the auxiliary file of a data file, quietly (to be
// looked at through an AuxView).
Lookup LoadBytes(std::string_view dataPath, std::string& bytes);
// The field's definition as stored, changing nothing (the generator's way in).
Lookup LookUpFieldDefinition(std::string_view dataPath, std::string_view name,
                             FieldDefinition& out);

// The field's definition for the field dialog. A missing auxiliary file is
// first created with a default block per descriptor, in order; a field with
// no block gets a default block appended (from its descriptor when it has
// one, else CHAR, "20X", width 20, not indexed), which is then read.
bool ReadFieldDefinition(std::string_view dataPath, std::string_view name,
                         std::span<const FieldDescriptor> descriptors, FieldDefinition& out,
                         Owner owner = 0);

// Replaces the field's block in place, or appends it when there is none. With
// `primary` the primary line becomes one for this field, without wireless
// flag; otherwise the primary line stays as it was. Refuses a name that could
// not be found again (empty, or holding a comma).
bool WriteFieldDefinition(std::string_view dataPath, const FieldDefinition& def, bool primary,
                          Owner owner = 0);

// Appends a default block; the file is created when missing.
bool AppendDefaultBlock(std::string_view dataPath, std::string_view name,
                        std::string_view typeName, long width, std::string_view picture,
                        bool indexed, Owner owner = 0);

// Appends the source's block for the field to the target's file; when the
// source has no auxiliary file, a default block from the descriptor. A source
// file without the block shows "Cannot Find Field in Aux File: %s" and
// appends nothing.
bool CopyFieldBlock(std::string_view targetDataPath, std::string_view sourceDataPath,
                    std::string_view name, const FieldDescriptor& descriptor, Owner owner = 0);

// Removes the field's block; the primary line does not change. A field
// without a block leaves the file as it is.
bool DeleteFieldBlock(std::string_view dataPath, std::string_view name, Owner owner = 0);

// The name in the primary line; empty without one (also without a file).
std::string PrimaryField(std::string_view dataPath, Owner owner = 0);
// Replaces or inserts the primary line; the wireless flag does not change.
bool SetPrimaryField(std::string_view dataPath, std::string_view name, Owner owner = 0);

// The flag in the primary line; 0 without a primary line or flag.
int WirelessFlag(std::string_view dataPath, Owner owner = 0);
// Rewrites the primary line with the flag; nothing is written when the flag
// is unchanged.
bool SetWirelessFlag(std::string_view dataPath, int flag, Owner owner = 0);

// The field's Index line as the index options read it.
bool IndexOptions(std::string_view dataPath, std::string_view name, IndexOptionTexts& out,
                  Owner owner = 0);
// True when the field's Index line says "Yes" and "Unique".
bool IsIndexedAndUnique(std::string_view dataPath, std::string_view name, Owner owner = 0);
// The same question with the messages it shows, asked of a file read
// already: `loaded` is how LoadBytes answered for the data file.
bool IsIndexedAndUnique(std::string_view dataPath, Lookup loaded, const AuxView& view,
                        std::string_view name, Owner owner = 0);
// True when some block of the file is indexed and unique (quiet; false
// without a file): what the wireless rule needs.
bool AnyFieldIndexedAndUnique(std::string_view dataPath);

// For the primary field: "char" and the sum of the segment sizes when its key
// filter is a segmented key, otherwise its base type in lower case and its
// width. False without a primary field or when its block is missing.
bool KeySummary(std::string_view dataPath, PrimaryKeySummary& out, Owner owner = 0);

}  // namespace AuxFile
}  // namespace tq
