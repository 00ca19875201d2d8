// The database declarations: N.db0 with the record limit, N.db with one
// AddFile call per data file in link order and the index declarations of
// each file's fields; file numbers handed out in the order of declaration.
#include "generator/database_pass.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "common/messages.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "dataaccess/registry.h"
#include "datafile/aux_file.h"
#include "datafile/aux_format.h"
#include "datafile/index_declaration.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "generator/file_header.h"
#include "generator/link_list.h"
#include "generator/output_file.h"

namespace tq {

namespace {

constexpr int kAssignKeyFunc = 201;
constexpr int kAssignFileNumber = 202;
constexpr int kAssignSegFields = 203;
constexpr int kAssignSegSizes = 204;

constexpr char kRootParent[] = "ROOT";
constexpr char kSegmentedKeyFunction[] = "KfSegmentedKey";

std::string Str(int n) { return std::string(StringText(n)); }

// The library of the first registry entry whose extension ends the name,
// compared exactly (letter case too).
std::optional<std::string> LibraryFor(const DriverRegistry& registry, std::string_view file) {
  for (const DriverEntry& e : registry.Entries())
    if (!e.extension.empty() && file.ends_with(e.extension)) return e.library;
  return std::nullopt;
}

// "Databases[(unsigned short)N]->CALL(" with the call's name from the
// string table, as the start of a pattern.
std::string IndexCall(int call) { return Str(kStrDatabasesIndex) + "$n$]->" + Str(call) + "("; }

void WriteSegmentBlock(gen::Emitter& e, std::string_view index_line, int n,
                       const std::string& field) {
  const std::vector<std::string_view> tokens = SegmentItems(index_line);
  e.Print("{\nchar *cSegFields[]={\n");
  for (std::size_t i = 0; i < tokens.size(); i += 2)
    e.Print("\t\"$field$\",\n", {gen::Emitter::Literal("field", tokens[i])});
  e.Print("\tNULL\n};\nint iSegSizes[]={\n");
  // A size is written as the number it begins with, so that a damaged text
  // gives a wrong size rather than foreign code.
  for (std::size_t i = 1; i < tokens.size(); i += 2)
    e.Print("\t$size$,\n",
            {gen::Emitter::Number("size", std::strtol(std::string(tokens[i]).c_str(), nullptr, 10))});
  e.Print("\t0\n};\n");
  const std::initializer_list<gen::Emitter::Hole> holes = {gen::Emitter::Number("n", n),
                                                           gen::Emitter::Literal("field", field)};
  e.Print(IndexCall(kAssignFileNumber) + "\"$field$\", $n$);\n", holes);
  e.Print(IndexCall(kAssignSegFields) + "\"$field$\", cSegFields);\n", holes);
  e.Print(IndexCall(kAssignSegSizes) + "\"$field$\", iSegSizes);\n", holes);
  e.Print("}\n\n");
}

// The index declarations of file number n, field by field in the order of
// its definition; nothing when the definition cannot be read.
void WriteIndexDeclarations(PassContext& ctx, gen::OutputFile& out, const std::string& file,
                            int n) {
  const gen::RunDefinitions::DataFileDefinitions& definitions = ctx.definitions.DataFile(file);
  if (definitions.result != AuxFile::Lookup::Found) return;
  const AuxView& doc = definitions.view;
  std::string text;
  gen::Emitter e(text);
  bool any_unique = false;
  for (std::size_t b = 0; b < doc.BlockCount(); ++b) {
    const std::span<const std::string_view> lines = doc.Block(b);
    if (lines.size() < 4) break;   // the block ends before its Index line
    if (!LineText(lines[0]).starts_with("Names:")) continue;
    const std::string_view index_line = LineText(lines[3]);
    const IndexLineParts index = SplitIndexLine(index_line);
    if (!index.indexed) continue;
    const std::string field(doc.BlockName(b));
    if (index.unique) {
      e.Print("Databases[(unsigned short)$n$]->AssignUnique(\"$field$\", TRUE);\n",
              {gen::Emitter::Number("n", n), gen::Emitter::Literal("field", field)});
      any_unique = true;
    }
    const std::string function = KeyFilterFunction(index.filter_text);
    if (function.empty()) continue;
    if (function == kSegmentedKeyFunction) WriteSegmentBlock(e, index_line, n, field);
    e.Print(IndexCall(kAssignKeyFunc) + "\"$field$\", $function$);\n",
            {gen::Emitter::Number("n", n), gen::Emitter::Literal("field", field),
             gen::Emitter::Identifier("function", function)});
  }
  const bool marked =
      doc.HasPrimaryLine() && ParsePrimaryLine(doc.PrimaryLine()).wireless != 0;
  if (any_unique && (ctx.options.wireless_option == 1 || (ctx.options.wireless_option == 0 && marked)))
    e.Print("Databases[(unsigned short)$n$]->EnableWireless();\n", {gen::Emitter::Number("n", n)});
  out.Write(text);
}

// Declares one file: its AddFile call, its record in the roots or the
// children with the next number, then its index declarations.
int DeclareFile(PassContext& ctx, gen::OutputFile& out, const std::string& file,
                const std::string& library, const std::string& parent,
                const std::string& parent_field, const std::string& link_field,
                std::string_view link_type) {
  // A type the link file does not know counts as a root; only the first
  // root of the run keeps LT_ROOT, every later one becomes LT_NONE.
  std::string type(LinkTypeName(LinkTypeNumber(link_type)));
  if (type == LinkTypeName(LT_ROOT)) {
    if (ctx.state.declared.root_written) type = std::string(LinkTypeName(LT_NONE));
    ctx.state.declared.root_written = true;
  }
  const std::string multi_user = ctx.options.multi_user.empty() ? "FALSE" : ctx.options.multi_user;
  gen::Emitter e;
  e.Print("\tDatabases.AddFile(\"$file$\", \"$library$\", \"$link$\",\n"
          "\t\t\"$parent$\", \"$parent_field$\", $type$, $multi$);\n",
          {gen::Emitter::CppPath("file", file), gen::Emitter::Literal("library", library),
           gen::Emitter::Literal("link", link_field), gen::Emitter::CppPath("parent", parent),
           gen::Emitter::Literal("parent_field", parent_field),
           gen::Emitter::Identifier("type", type), gen::Emitter::Identifier("multi", multi_user)});
  out.Write(e.Text());

  DeclaredFile record;
  record.file = file;
  record.parent = parent;
  record.link_type = type;
  record.link_field = link_field;
  const int number = ctx.state.declared.Count();
  record.number = static_cast<std::int16_t>(number);
  ctx.state.declared.Add(std::move(record), parent == kRootParent);

  WriteIndexDeclarations(ctx, out, file, number);
  return number;
}

bool WriteRecordLimits(PassContext& ctx, std::int32_t max_records) {
  gen::OutputFile out;
  const std::string& name = ctx.options.names.db0;
  if (!gen::CreateOutput(out, ctx.outputs, name)) return false;
  gen::WriteFileHeader(out, name, ctx.options.header_date);
  gen::Emitter e;
  e.Print("unsigned long MaxRecords = $n$L;\n\n", {gen::Emitter::Number("n", max_records)});
  out.Write(e.Text());
  out.Write(StringText(kStrMaxRecordsMessage));
  return out.Close();
}

// "No DLL Entry For ... %s", once per file and run; the file is kept as
// undeclared, which fails the run.
void ReportNoDriver(PassContext& ctx, const std::string& file) {
  if (ctx.state.declared.undeclared.insert(file).second) MessageWarning(kStrNoDllEntry, file.c_str());
}

}  // namespace

std::string KeyFilterFunction(std::string_view description) {
  return std::string(KeyFunctionOf(description));
}

bool DeclareDatabases(PassContext& ctx, std::int32_t max_records) {
  // A new declaration, with the undeclared files met so far kept: they fail
  // the run at its end.
  DeclaredFiles& declared = ctx.state.declared;
  declared.Clear();
  declared.root_written = false;
  declared.written = true;
  if (!WriteRecordLimits(ctx, max_records)) return false;

  gen::OutputFile out;
  const std::string& name = ctx.options.names.db;
  if (!gen::CreateOutput(out, ctx.outputs, name)) return false;
  gen::WriteFileHeader(out, name, ctx.options.header_date);

  LinkList links;
  links.Load(ctx.options.names.lnk, false, 0, [&ctx](const std::string& file, const std::string& field) {
    return ctx.definitions.IndexedAndUnique(file, field, 0);
  });
  const DriverRegistry registry = LoadDriverRegistry();

  // Declares one side of a link unless it is declared already; a file
  // without a driver is reported once.
  const auto declare = [&](const std::string& file, const std::string& parent,
                           const std::string& parent_field, const std::string& link_field,
                           std::string_view type) {
    if (ctx.state.declared.Find(file)) return;
    const std::optional<std::string> library = LibraryFor(registry, file);
    if (!library) {
      ReportNoDriver(ctx, file);
      return;
    }
    DeclareFile(ctx, out, file, *library, parent, parent_field, link_field, type);
  };

  LinkRecord link;
  while (links.TakeFirst(link)) {
    declare(link.parent_file, kRootParent, "", "", LinkTypeName(LT_ROOT));
    declare(link.child_file, link.parent_file, link.parent_field, link.child_field,
            link.link_type);
  }
  return out.Close();
}

int FileNumber(PassContext& ctx, const std::string& file) {
  if (const DeclaredFile* d = ctx.state.declared.Find(file)) return d->number;
  const std::optional<std::string> library = LibraryFor(LoadDriverRegistry(), file);
  if (!library) {
    ReportNoDriver(ctx, file);
    return -1;
  }
  gen::OutputFile out;
  if (!gen::AppendOutput(out, ctx.outputs, ctx.options.names.db)) return -1;
  const int number =
      DeclareFile(ctx, out, file, *library, kRootParent, "", "", LinkTypeName(LT_ROOT));
  out.Close();
  return number;
}

}  // namespace tq
