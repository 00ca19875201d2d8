// make-sample: writes the sample project of examples/, a small customer and
// order application, through the same models, rules and drivers that the
// designers use, so that every file is exactly what Tarquil itself writes.
//
//   make-sample KIT_DIR OUT_DIR
//
// KIT_DIR is the run-time kit (Default.ico and Default.tqm come from it).
// The project is built in a fresh folder beside OUT_DIR; only when every
// file was written without a single message does it replace the project
// files of OUT_DIR (README.md and dot files there are kept). Exit code 0 on success, 1
// after a failure (the reason on stderr), 2 for a wrong command line.
//
// The data files go through the driver registry of a private settings file
// (XBASE .DBF QXB.DLL, TQC3 .TQB TQC3.DLL); the drivers are loaded from
// beside this program.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "common/menuflags.h"
#include "common/settings.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/registry.h"
#include "datafile/aux_file.h"
#include "datafile/field_types.h"
#include "datafile/keys.h"
#include "desktop/desktop_file.h"
#include "generator/link_list.h"
#include "menudesign/menu_definition.h"
#include "platform/fs.h"
#include "windowdesign/style_lines.h"
#include "windowdesign/window_definition.h"

namespace fs = std::filesystem;

namespace {

using namespace tq;

// ---------------------------------------------------------------------------
// What the sample holds.

constexpr char kAppName[] = "SALES";
constexpr char kTitle[] = "Corner Shop Sales";
// Project file names are upper case, as the desktop panel writes them; the
// resource compiler finds them by exactly that name.
constexpr char kIconFile[] = "SHOP.ICO";
// WriteHelpers writes this file and WriteDesktop lists it as an include, both through this
// constant, so the two names cannot drift apart.
constexpr char kHelperFile[] = "SHOP.H";
// At most the 31 characters a menu file keeps for a parameter.
constexpr char kNoteFormula[] = "Say(sqrt(FIELD(ITEMS.TQB,QTY)))";
// The array size counts the closing zero, hence the minus one. The formula above is exactly 31
// characters long, so lengthening it or the file or field name inside it by one character stops
// the build here.
static_assert(sizeof kNoteFormula - 1 <= 31);

// One field as the developer enters it in the field dialog.
struct SampleField {
  // The first four members, in this order, are what SampleFiles gives in braces, as in {"ZIP",
  // "Zip Code", kTypeZipCode, "#####"}. Moving them, or putting a member between them, changes
  // what those initialisers set; the rest are assigned by name and may be reordered.
  std::string name;
  std::string label;
  int type = kTypeChar;          // designer type
  std::string picture;           // as chosen or typed
  bool indexed = false;
  bool unique = false;
  bool primary = false;
  std::string key_filter = "None";
  std::string default_value;     // kAutoIncrement: the type's counter formula
  std::string disable_when;
  std::vector<std::string> validations;
  std::string adjust_file, adjust_field, on_append, on_delete;
  std::string help;
  std::vector<std::string> selections;
};

// A marker of one control byte, which no real default in the lists below equals. The counter
// formula depends on the file and on the position of the field, so SampleFiles leaves this mark
// and CreateDataFile puts the formula in its place.
const std::string kAutoIncrement = "\x01";

// A data file and its fields. DriverForFile picks the driver from the path, and the order of the
// fields is the order in which CreateDataFile appends them, so it also fixes the position handed
// to AutoIncrementDefault.
struct SampleFile {
  std::string path;
  std::vector<SampleField> fields;
};

// Joins a test and its message into one stored entry, with two spaces on either side of the
// dashes: "Value > 0  --  Data Must Be Greater Than Zero".
std::string Validation(const std::string& test, const std::string& message) {
  return test + "  --  " + message;
}

// Builds the three files in the order customers, orders, lines. The names used here are repeated
// as plain text in RecordsOf, the window functions, WriteLinks and kNoteFormula, so a renamed file
// or field must be changed there too; the compiler notices none of it.
std::vector<SampleFile> SampleFiles() {
  const std::string kValueAboveZero =
      Validation("Value > 0", "Data Must Be Greater Than Zero");
  std::vector<SampleFile> files;

  SampleFile customer{"CUSTOMER.DBF", {}};
  {
    SampleField f{"CUSTNO", "Customer Number", kTypeNumeric, "6#"};
    f.indexed = f.unique = f.primary = true;
    f.default_value = kAutoIncrement;
    f.validations = {kValueAboveZero};
    f.help = "The customer's number, given when the customer is added";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"NAME", "Name", kTypeChar, "30S"};
    f.indexed = true;
    f.key_filter = "UpperCase";
    f.validations = {Validation("Not Empty", "A Customer Needs A Name")};
    f.help = "Name of the customer or of the business";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"CITY", "City", kTypeChar, "20S"};
    f.help = "City of the delivery address";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"STATE", "State", kTypeState, "UU"};
    f.default_value = "Previous Record";
    f.validations = {Validation("Selections Only", "NA")};
    // What the State type brings into the selection list, each code once.
    f.selections = SelectionChoices(kTypeState, "UU");
    f.help = "Two-letter code of the state";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"ZIP", "Zip Code", kTypeZipCode, "#####"};
    f.help = "Five-digit zip code";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"PHONE", "Phone", kTypePhone, "(###)###-####"};
    f.help = "Phone number with the area code";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"SINCE", "Customer Since", kTypeDate, ""};
    f.indexed = true;
    f.key_filter = "Date";   // what setting Index on a date chooses
    f.default_value = "Current_Date";
    f.help = "Date of the first order";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"ACTIVE", "Active", kTypeBoolean, "X"};
    f.help = "Still buying";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"CREDIT", "Credit Limit", kTypeCurrency, "$##,###.##"};
    f.validations = {kValueAboveZero};
    f.help = "Most the customer may owe";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"BALANCE", "Balance", kTypeCurrency, "$#,###,###.##"};
    f.disable_when = "Formula:1";   // kept by the orders, never typed
    f.help = "What the customer owes: the orders add to it";
    customer.fields.push_back(f);
  }
  {
    SampleField f{"NOTES", "Notes", kTypeMemo, ""};
    f.help = "Anything worth remembering about the customer";
    customer.fields.push_back(f);
  }
  files.push_back(customer);

  SampleFile orders{"ORDERS.DBF", {}};
  {
    SampleField f{"ORDNO", "Order Number", kTypeNumeric, "6#"};
    f.indexed = f.unique = f.primary = true;
    f.default_value = kAutoIncrement;
    f.validations = {kValueAboveZero};
    f.help = "The order's number, given when the order is added";
    orders.fields.push_back(f);
  }
  {
    // Has the same type and picture as CUSTNO in the customer file, since WriteLinks joins the two
    // fields. It is indexed but neither unique nor primary, because one customer may have several
    // orders: customer 1 has orders 1 and 3.
    SampleField f{"CUSTNO", "Customer", kTypeNumeric, "6#"};
    f.indexed = true;
    f.default_value = "Previous Record";
    f.validations = {Validation("Not Empty", "Which Customer Is It For?")};
    f.selections = {"CrossRef(CUSTOMER.DBF,CUSTNO)"};
    f.help = "Number of the customer who placed the order";
    orders.fields.push_back(f);
  }
  {
    SampleField f{"ORDDATE", "Order Date", kTypeDate, ""};
    f.indexed = true;
    f.key_filter = "Date Reverse";   // the newest orders first
    f.default_value = "Current_Date";
    f.help = "Day the order came in";
    orders.fields.push_back(f);
  }
  {
    SampleField f{"ORDTIME", "Time", kTypeTime, ""};
    f.default_value = "Current_Time";
    f.help = "Time the order came in";
    orders.fields.push_back(f);
  }
  {
    // Eight characters hold the longest of the choices below, "Shipped" with seven. A longer
    // status needs a wider picture, and the status texts in kOrders have to be among the choices.
    SampleField f{"STATUS", "Status", kTypeChar, "8X"};
    f.default_value = "Formula:\"Open\"";
    f.validations = {Validation("Selections Only", "NA")};
    f.selections = {"Open", "Paid", "Shipped"};
    f.help = "Open, Shipped or Paid";
    orders.fields.push_back(f);
  }
  {
    SampleField f{"AMOUNT", "Amount", kTypeCurrency, "$#,###,###.##"};
    f.validations = {kValueAboveZero};
    // Names a field of another file, which is why WriteProject writes the definitions of all the
    // files before it stores the first record.
    f.adjust_file = "CUSTOMER.DBF";
    f.adjust_field = "BALANCE";
    f.on_append = "+";
    f.on_delete = "-";
    f.help = "Total of the order: added to the customer's balance";
    orders.fields.push_back(f);
  }
  {
    // A field of its own for a key made of two others. Its twelve characters are the six of CUSTNO
    // and the six of ORDNO; if either picture changes width, this picture and the two sizes in the
    // filter below must follow. RecordsOf gives no value for it: AppendRecords puts it together.
    SampleField f{"BYCUST", "By Customer", kTypeChar, "12X"};
    f.indexed = true;
    f.key_filter = SegmentedKeyStored(
        SegmentedKeyWithField(SegmentedKeyWithField(kSegmentedKey, "CUSTNO", 6), "ORDNO", 6));
    f.help = "The orders of each customer in order number";
    orders.fields.push_back(f);
  }
  files.push_back(orders);

  SampleFile items{"ITEMS.TQB", {}};
  {
    // Indexed but not unique, as an order has several lines. WriteLinks ties it to ORDNO of the
    // orders file, so type and picture are the same in both.
    SampleField f{"ORDNO", "Order Number", kTypeNumeric, "6#"};
    f.indexed = true;
    f.default_value = "Previous Record";
    f.validations = {Validation("Not Empty", "Which Order Is The Line Of?")};
    f.help = "The order this line belongs to";
    items.fields.push_back(f);
  }
  {
    SampleField f{"LINENO", "Line", kTypeNumeric, "3#"};
    f.validations = {kValueAboveZero};
    f.help = "Number of the line within its order";
    items.fields.push_back(f);
  }
  {
    SampleField f{"PRODUCT", "Product", kTypeChar, "24S"};
    f.indexed = true;
    f.key_filter = "LowerCase";
    f.validations = {Validation("Not Empty", "What Was Ordered?")};
    f.help = "What was ordered";
    items.fields.push_back(f);
  }
  {
    SampleField f{"QTY", "Quantity", kTypeNumeric, "5#"};
    f.default_value = "Formula:1";
    f.validations = {Validation("Value > 0", "Order At Least One")};
    f.help = "How many";
    items.fields.push_back(f);
  }
  {
    SampleField f{"PRICE", "Unit Price", kTypeCurrency, "$##,###.##"};
    f.help = "Price of one";
    items.fields.push_back(f);
  }
  files.push_back(items);
  return files;
}

// The records: a few customers, their orders and the order lines. Amounts
// and balances are the sums of what they stand for.
struct Line {
  // Number of the order the line belongs to, matching Order::number. Nothing checks the match: a
  // line with an unknown order number would be stored but counted in no amount.
  int order;
  const char* product;
  int quantity;
  double price;
};
// Lines of one order must stand together, because RecordsOf starts counting at 1 again whenever
// the order number differs from that of the line before.
const Line kLines[] = {
    {1, "Claw Hammer", 12, 14.50},       {1, "Box Of Nails", 40, 3.25},
    {2, "Rye Flour 25 Lb", 10, 18.90},   {3, "Garden Hose", 6, 22.00},
    {3, "Hose Nozzle", 6, 7.75},         {4, "Copy Paper Carton", 15, 41.00},
    {4, "Stapler", 5, 12.40},
};
// An order without its total: AMOUNT is worked out from kLines by OrderAmount, so a changed line
// changes the order and the customer's balance with it. The date is year, month and day in eight
// digits, the time hours, minutes and seconds in six.
struct Order {
  int number;
  int customer;
  const char* date;
  const char* time;
  const char* status;
};
const Order kOrders[] = {
    {1, 1, "20240604", "093000", "Paid"},
    {2, 2, "20240611", "141500", "Shipped"},
    {3, 1, "20240702", "101000", "Open"},
    {4, 4, "20240705", "160000", "Open"},
};
// A customer as the texts to be stored, except for the balance, which CustomerBalance works out.
// The state must be one of the codes that the STATE field lists, and active is "T" or "F".
struct Customer {
  int number;
  const char* name;
  const char* city;
  const char* state;
  const char* zip;
  const char* phone;
  const char* since;
  const char* active;
  const char* credit;
  const char* notes;
};
const Customer kCustomers[] = {
    {1, "Abbott Hardware", "Springfield", "IL", "62701", "(217)555-0142", "20190315", "T",
     "5000", "Pays on the first of the month."},
    {2, "Baker & Sons", "Albany", "NY", "12207", "(518)555-0199", "20210802", "T", "2500", ""},
    {3, "Corner Cafe", "Austin", "TX", "78701", "(512)555-0123", "20170110", "F", "1000",
     "Closed for renovation until spring."},
    {4, "Delta Supplies", "Sacramento", "CA", "95814", "(916)555-0175", "20240520", "T",
     "7500", ""},
};

// Gives an amount as text with two decimals and no currency sign or thousands separators, the form
// handed to SetValue: 304 becomes "304.00".
std::string Money(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Adds quantity times price over the lines of one order. Order 1 gives 12 * 14.50 + 40 * 3.25 =
// 174.00 + 130.00 = 304.00. An order without lines gives 0, which would go against the AMOUNT
// field's own rule that the value is above zero.
double OrderAmount(int order) {
  double sum = 0;
  for (const Line& l : kLines)
    if (l.order == order) sum += l.quantity * l.price;
  return sum;
}

// Adds up the amounts of the customer's orders whatever their status, so a paid order counts as
// well. Customer 1 has orders 1 and 3: 304.00 + 178.50 = 482.50. Customer 3 has none and gets 0.
double CustomerBalance(int customer) {
  double sum = 0;
  for (const Order& o : kOrders)
    if (o.customer == customer) sum += OrderAmount(o.number);
  return sum;
}

// ---------------------------------------------------------------------------
// Messages: the console shows them; any message at all means the sample is
// not what it should be.

class WatchingUI : public ConsoleUI {
 public:
  // Counts the message before passing it on, so the console still shows it and the caller gets the
  // usual answer. The count matters because a step can return success and still have shown
  // something.
  int Show(const MessageRequest& m) override {
    ++shown;
    return ConsoleUI::Show(m);
  }
  // Read by main once the project is written; anything above zero keeps the new files from
  // replacing the old ones.
  int shown = 0;
};

// Reports on stderr and returns false in every case, so that callers can write "return Fail(...)"
// or put it after "||" behind the call that may fail.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "make-sample: %s\n", what.c_str());
  return false;
}

// ---------------------------------------------------------------------------
// Data files: header through the driver, one field dialog block per field,
// the records, the template file.

FieldLimits LimitsOf(const DataFile& df) {
  // The capabilities are a structure, while FieldLimitsFromCaps reads raw bytes. Looking at an
  // object through unsigned char is allowed by the language, but the span has a fixed length, so
  // FileCaps must be at least kFileCapsSize bytes long and keep the layout that function expects.
  const FileCaps& caps = df.Capabilities();
  const auto* bytes = reinterpret_cast<const unsigned char*>(&caps);
  return FieldLimitsFromCaps(std::span<const unsigned char, kFileCapsSize>(bytes, kFileCapsSize));
}

// Sorts first, because std::unique drops only neighbours that are equal. The sort is stable, so of
// two entries differing only in case the one entered first is kept: {"b", "A", "B"} becomes {"A",
// "b"}. An empty list stays empty.
std::vector<std::string> SortedUnique(std::vector<std::string> entries) {
  // The selections list box keeps its entries sorted without regard to case
  // and refuses a second equal entry.
  auto lower = [](const std::string& s) {
    std::string l = s;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 may be.
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [&](const std::string& a, const std::string& b) {
                              return lower(a) == lower(b);
                            }),
                entries.end());
  return entries;
}

// Makes one empty data file in two passes: the header through the driver, then a definition for
// each field through AuxFile. It works in the current folder, and must have run for every file
// before AppendRecords opens the first one.
bool CreateDataFile(const SampleFile& file, const std::string& library) {
  // Holds the stored form of each field at the same index as file.fields. The first pass fills it
  // and the second pass reads it, so every field must add exactly one entry.
  std::vector<StoredField> stored;
  // Declared outside the block below because KeySizeFor still needs the limits after the driver
  // object that supplied them is gone.
  FieldLimits limits;
  {
    // The object lives only to the end of this block, so it is destroyed before the definitions
    // are written and before AppendRecords makes its own for the same file.
    DataFile df(library, file.path, false);
    if (!df.Usable()) return Fail("cannot create " + file.path);
    limits = LimitsOf(df);
    for (const SampleField& f : file.fields) {
      StoredField s;
      // Turns the designer's type and picture into the type, width and decimals that are stored.
      // The limits go in because what can be stored depends on the driver, so the .DBF files and
      // the .TQB file may differ here.
      if (!StoredFieldOf(f.type, f.picture, limits, 0, s)) return Fail(file.path + " " + f.name);
      FieldInfo info;
      info.name = f.name;
      info.type = static_cast<std::int32_t>(s.type);
      info.picture = s.picture;
      info.width = s.width;
      info.decimals = s.decimals;
      info.indexed = f.indexed;
      if (!df.AppendField(info)) return Fail("cannot add " + f.name + " to " + file.path);
      stored.push_back(s);
    }
    if (!df.WriteHeader()) return Fail("cannot write the header of " + file.path);
  }

  for (std::size_t i = 0; i < file.fields.size(); ++i) {
    const SampleField& f = file.fields[i];
    const StoredField& s = stored[i];
    FieldDefinition def;
    def.name = f.name;
    def.label = f.label;
    def.baseType = s.baseKeyword;
    def.width = s.width;
    def.decimals = s.decimals;
    def.displayType = std::string(DesignerTypeAt(f.type)->displayType);
    def.picture = s.picture;
    def.indexed = f.indexed;
    def.unique = f.unique;
    // Worked out for every field, indexed or not, from the type and picture as the designer has
    // them rather than from the stored form.
    def.keySize = std::to_string(KeySizeFor(f.type, f.picture, limits).keySize);
    def.keyFilter = f.key_filter;
    // Puts the counter formula in place of the marker. Here both the path and the position i of
    // the field are known; any other default is passed on as it stands.
    def.defaultValue = f.default_value == kAutoIncrement
                           ? AutoIncrementDefault(file.path, static_cast<int>(i))
                           : f.default_value;
    def.disableWhen = f.disable_when;
    def.validations = f.validations;
    def.adjustFile = f.adjust_file;
    def.adjustField = f.adjust_field;
    def.onAppend = f.on_append;
    def.onDelete = f.on_delete;
    def.helpText = f.help;
    def.selections = SortedUnique(f.selections);
    if (!AuxFile::WriteFieldDefinition(file.path, def, f.primary))
      return Fail("cannot write the definition of " + f.name);
  }
  return true;
}

using Values = std::map<std::string, std::string>;

// Stores the records in one batch, has the indexes checked, and then writes the template file.
// Values go in by field name as text. After the first failure nothing more is appended, but the
// loop runs on, so each further bad value is still reported.
bool AppendRecords(const SampleFile& file, const std::string& library,
                   const std::vector<Values>& records) {
  DataFile df(library, file.path, true);
  if (!df.Usable() || !df.BeginBatch(true)) return Fail("cannot open " + file.path);
  bool ok = true;
  for (const Values& record : records) {
    // Clears the record first, so that a field for which the map has no value does not keep the
    // one from the record before.
    df.BlankRecord();
    for (const auto& [name, value] : record) {
      const int field = df.FieldIndex(name);
      // An unknown name gives a negative index, which is tested before SetValue sees it. The
      // message carries file, field and value, enough to find the faulty table entry.
      if (field < 0 || !df.SetValue(field, value)) ok = Fail(file.path + ": " + name + " " + value);
    }
    // The segmented key field holds its segments side by side, each as its
    // field stores it.
    if (const int bycust = df.FieldIndex("BYCUST"); bycust >= 0)
      ok = df.SetValue(bycust, df.Value(df.FieldIndex("CUSTNO")) + df.Value(df.FieldIndex("ORDNO"))) && ok;
    if (ok) ok = df.Append();
  }
  // The call stands to the left of "&&" so that the batch is ended even when a record has failed.
  // The other way round, short-circuiting would skip it. CheckIndexes below is written the same
  // way, and comes after the batch has ended.
  ok = df.EndBatch() && ok;
  ok = df.CheckIndexes() && ok;
  if (!ok) return Fail("cannot store the records of " + file.path);
  return WriteTemplateFile(df) || Fail("cannot write the template of " + file.path);
}

// Turns the tables above into maps from field name to text. The paths must match those of
// SampleFiles: any path other than the customer and order files falls through to the order lines.
std::vector<Values> RecordsOf(const std::string& path) {
  std::vector<Values> out;
  if (path == "CUSTOMER.DBF") {
    for (const Customer& c : kCustomers)
      out.push_back({{"CUSTNO", std::to_string(c.number)}, {"NAME", c.name}, {"CITY", c.city},
                     {"STATE", c.state}, {"ZIP", c.zip}, {"PHONE", c.phone},
                     {"SINCE", c.since}, {"ACTIVE", c.active}, {"CREDIT", c.credit},
                     {"BALANCE", Money(CustomerBalance(c.number))}, {"NOTES", c.notes}});
  } else if (path == "ORDERS.DBF") {
    for (const Order& o : kOrders)
      out.push_back({{"ORDNO", std::to_string(o.number)}, {"CUSTNO", std::to_string(o.customer)},
                     {"ORDDATE", o.date}, {"ORDTIME", o.time}, {"STATUS", o.status},
                     {"AMOUNT", Money(OrderAmount(o.number))}});
  } else {
    int previous = 0, line = 0;
    for (const Line& l : kLines) {
      // Numbers the lines within each order. The first five entries belong to orders 1, 1, 2, 3
      // and 3 and get the numbers 1, 2, 1, 1 and 2. Starting with previous at 0 works because no
      // order has that number.
      line = l.order == previous ? line + 1 : 1;
      previous = l.order;
      out.push_back({{"ORDNO", std::to_string(l.order)}, {"LINENO", std::to_string(line)},
                     {"PRODUCT", l.product}, {"QTY", std::to_string(l.quantity)},
                     {"PRICE", Money(l.price)}});
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Windows, laid out as on the design surface: a right-aligned label before
// each field, buttons along the bottom.

constexpr std::int16_t kLabelX = 10;
constexpr std::int16_t kLabelWidth = 130;
// The labels end at 10 + 130 = 140, which leaves a gap of 10 before the fields. A wider label
// needs this value moved as well.
constexpr std::int16_t kFieldX = 150;
// Distance from one row to the next: the usual field height of 30 and a gap of 2.
constexpr std::int16_t kRow = 32;

// Adds a fixed text and hands back the item itself, so that the caller can go on to set its style,
// font or colour. The picture is cleared because a plain text has nothing to format; Calculated
// sets one on its own item.
WindowItem& Text(WindowDefinition& w, const std::string& text, ItemRect rect) {
  WindowItem& t = w.Append(ItemKind::Text);
  t.text = text;
  t.picture.clear();
  t.rect = rect;
  return t;
}

// Adds the label first, then the field, and ties the two together. The reference to the label is
// used again after the second Append, so this relies on the window keeping its items in place when
// one is added. The field name goes in text and the file name in second_text.
WindowItem& LabelledField(WindowDefinition& w, const std::string& file, const std::string& field,
                          const std::string& label, std::int16_t y, std::int16_t width,
                          std::int16_t height = 30) {
  // The label is 26 high and starts 2 lower, which centres it on a field of 30. The cast is needed
  // because y + 2 is an int, and a braced initialiser does not accept a narrowing conversion.
  WindowItem& l = Text(w, label, {kLabelX, static_cast<std::int16_t>(y + 2), kLabelWidth, 26});
  l.style |= kStyleRight;
  WindowItem& f = w.Append(ItemKind::Field);
  f.text = field;
  f.second_text = file;
  f.rect = {kFieldX, y, width, height};
  w.AttachLabel(f, l);
  return f;
}

// Adds a push button. The parameter is the window file to open when the action is kKwWindow and is
// empty for the other buttons here. Each window passes is_default for just one button.
WindowItem& Button(WindowDefinition& w, const std::string& caption, int action,
                   const std::string& parameter, ItemRect rect, bool is_default = false) {
  WindowItem& b = w.Append(ItemKind::PushButton);
  b.text = caption;
  b.action = action;
  b.parameter = parameter;
  b.rect = rect;
  if (is_default) b.style |= kStyleDefPushButton;
  return b;
}

// Adds a label and, beside it, a text whose content comes from a formula. Unlike LabelledField it
// attaches no label to the item; the label's wording is put into the item's own text instead, and
// the formula goes in second_text.
WindowItem& Calculated(WindowDefinition& w, const std::string& label, const std::string& formula,
                       const std::string& picture, std::int16_t y, std::int16_t width) {
  WindowItem& l = Text(w, label, {kLabelX, static_cast<std::int16_t>(y + 2), kLabelWidth, 26});
  l.style |= kStyleRight;
  WindowItem& c = w.Append(ItemKind::Text);
  c.text = label;
  c.calculated = true;
  c.second_text = formula;
  c.picture = picture;
  c.rect = {kFieldX, static_cast<std::int16_t>(y + 2), width, 26};
  return c;
}

// Top of a row counted from 0: row 0 is at 12, row 3 at 12 + 3 * 32 = 108.
std::int16_t RowY(int row) { return static_cast<std::int16_t>(12 + row * kRow); }

// Adds the extension, so callers pass the bare name. Buttons and menu entries open the windows by
// the full name, such as "ORDERS.TQW", and must agree with what is passed here.
bool SaveWindow(WindowDefinition& w, const std::string& name) {
  return w.Save(name + ".TQW") || Fail("cannot write " + name + ".TQW");
}

bool WriteCustomerWindow() {
  WindowDefinition w;
  w.caption = "Customers";
  w.rect = {10, 10, 540, 510};
  const std::string file = "CUSTOMER.DBF";
  int row = 0;
  LabelledField(w, file, "CUSTNO", "Customer Number", RowY(row++), 90);
  LabelledField(w, file, "NAME", "Name", RowY(row++), 260);
  LabelledField(w, file, "CITY", "City", RowY(row++), 180);
  // The 140 is the height with the list dropped down, as usual for such controls in Windows. That
  // is why it may reach over the rows below, which are only 32 apart.
  LabelledField(w, file, "STATE", "State", RowY(row++), 70, 140);   // a drop-down list
  LabelledField(w, file, "ZIP", "Zip Code", RowY(row++), 80);
  LabelledField(w, file, "PHONE", "Phone", RowY(row++), 140);
  LabelledField(w, file, "SINCE", "Customer Since", RowY(row++), 110);
  // A check box shows its label beside the box: room for both.
  LabelledField(w, file, "ACTIVE", "Active", RowY(row++), 90);
  LabelledField(w, file, "CREDIT", "Credit Limit", RowY(row++), 110);
  LabelledField(w, file, "BALANCE", "Balance", RowY(row++), 130);
  WindowItem& notes = LabelledField(w, file, "NOTES", "Notes", RowY(row), 360, 70);
  notes.style |= kStyleMultiLine | kStyleAutoVScroll;
  // The notes take up two rows and some of the gap: they start at RowY(10) = 332 and end at 402.
  // With row now 12, the buttons come at RowY(12) + 8 = 404, just below. Higher notes need a
  // larger step here.
  row += 2;

  WindowItem& today = w.Append(ItemKind::Date);
  today.rect = {330, 12, 190, 26};
  today.style |= kStyleRight;
  WindowItem& icon = w.Append(ItemKind::Icon);
  icon.text = kIconFile;
  icon.rect = {470, 50, 42, 42};

  const std::int16_t y = static_cast<std::int16_t>(RowY(row) + 8);
  Button(w, "&New", kKwAddRecord, "", {10, y, 100, 34});
  Button(w, "&Orders...", kKwWindow, "ORDERS.TQW", {120, y, 110, 34});
  Button(w, "OK", kKwDoOk, "", {300, y, 100, 34}, true);
  Button(w, "Cancel", kKwDoCancel, "", {410, y, 100, 34});
  return SaveWindow(w, "CUSTOMER");
}

bool WriteOrdersWindow() {
  WindowDefinition w;
  w.caption = "Orders";
  w.rect = {60, 60, 520, 350};
  const std::string file = "ORDERS.DBF";
  int row = 0;
  LabelledField(w, file, "ORDNO", "Order Number", RowY(row++), 90);
  LabelledField(w, file, "CUSTNO", "Customer", RowY(row++), 110, 150);   // picked from the customers
  LabelledField(w, file, "ORDDATE", "Order Date", RowY(row++), 110);
  LabelledField(w, file, "ORDTIME", "Time", RowY(row++), 90);
  LabelledField(w, file, "STATUS", "Status", RowY(row++), 110, 110);
  LabelledField(w, file, "AMOUNT", "Amount", RowY(row++), 130);
  Calculated(w, "With Sales Tax", "FIELD(ORDERS.DBF,AMOUNT) * 1.0825", "$#,###,###.##",
             RowY(row++), 130);

  WindowItem& now = w.Append(ItemKind::Time);
  now.rect = {360, 12, 140, 26};
  now.style |= kStyleRight;

  // Seven rows have been used, the calculated one included, so the buttons stand at RowY(7) + 8 =
  // 244. Since y follows from the row count, a new row moves them down, but the window height in
  // w.rect has to be raised by hand.
  const std::int16_t y = static_cast<std::int16_t>(RowY(row) + 8);
  Button(w, "&Lines...", kKwWindow, "ITEMS.TQW", {10, y, 90, 34});
  Button(w, "C&ustomer...", kKwWindow, "CUSTOMER.TQW", {105, y, 110, 34});
  Button(w, "&New", kKwAddRecord, "", {220, y, 80, 34});
  Button(w, "OK", kKwDoOk, "", {320, y, 90, 34}, true);
  Button(w, "Cancel", kKwDoCancel, "", {415, y, 90, 34});
  return SaveWindow(w, "ORDERS");
}

bool WriteItemsWindow() {
  WindowDefinition w;
  w.caption = "Order Lines";
  w.rect = {110, 110, 500, 300};
  const std::string file = "ITEMS.TQB";
  int row = 0;
  LabelledField(w, file, "ORDNO", "Order Number", RowY(row++), 90);
  LabelledField(w, file, "LINENO", "Line", RowY(row++), 60);
  LabelledField(w, file, "PRODUCT", "Product", RowY(row++), 220);
  LabelledField(w, file, "QTY", "Quantity", RowY(row++), 80);
  LabelledField(w, file, "PRICE", "Unit Price", RowY(row++), 110);
  Calculated(w, "Line Total", "FIELD(ITEMS.TQB,QTY) * FIELD(ITEMS.TQB,PRICE)", "$#,###,###.##",
             RowY(row++), 130);

  const std::int16_t y = static_cast<std::int16_t>(RowY(row) + 8);
  Button(w, "&New Line", kKwAddRecord, "", {10, y, 110, 34});
  Button(w, "OK", kKwDoOk, "", {270, y, 100, 34}, true);
  Button(w, "Cancel", kKwDoCancel, "", {380, y, 100, 34});
  return SaveWindow(w, "ITEMS");
}

bool WriteAboutWindow() {
  WindowDefinition w;
  w.caption = std::string("About ") + kTitle;
  w.rect = {200, 150, 420, 230};
  WindowItem& logo = w.Append(ItemKind::Bitmap);
  logo.text = "LOGO.BMP";
  logo.rect = {14, 14, 74, 74};

  LogFont bold = DefaultFont();
  // A negative height in a Windows font asks for the height of the characters instead of that of
  // the whole line cell. Weight 700 is bold, and 34 stands for variable pitch (2) together with
  // the sans serif family (32).
  bold.height = -16;
  bold.weight = 700;
  bold.pitch_and_family = 34;
  bold.SetFaceName("MS Sans Serif");
  WindowItem& name = Text(w, kTitle, {110, 16, 250, 30});
  name.look.font = bold;
  name.own_font = true;
  WindowItem& what = Text(w, "Customers, their orders and the order lines", {110, 50, 300, 26});
  // Windows colour values hold blue in the high byte and red in the low one, the reverse of the
  // values in ShopPixels, so 0x80 here is the blue part.
  what.look.foreground = 0x00800000;   // dark blue
  Text(w, "Made with Tarquil", {110, 76, 250, 26});

  Button(w, "&Close", kKwExit, "", {160, 130, 100, 34}, true);
  return SaveWindow(w, "ABOUT");
}

// ---------------------------------------------------------------------------
// The menu.

MenuItemDefinition Item(const std::string& text, int action, const std::string& parameter,
                        const std::string& help, unsigned options = 0) {
  MenuItemDefinition item;
  item.text = text;
  item.action = action;
  item.parameter = parameter;
  item.help = help;
  item.options = options;
  return item;
}

// A popup is an item without an action of its own that carries children. The list is taken by
// value so that the children can be moved into the popup, and popups may be nested, as Maintenance
// is within File.
MenuItemDefinition Popup(const std::string& text, const std::string& help,
                         std::vector<MenuItemDefinition> children, unsigned options = 0) {
  MenuItemDefinition popup = Item(text, kKwNothing, "", help, options);
  for (MenuItemDefinition& child : children) popup.AddChild(std::move(child));
  return popup;
}

bool WriteMenu() {
  MenuDefinition menu;
  // A reference to the menu's own list: what is pushed here is what Write stores below. A copy
  // would leave the menu empty.
  MenuDefinition::ItemList& bar = menu.Items();
  bar.push_back(Popup(
      "&File", "Windows of the data and upkeep of the files",
      {Item("&Customers...", kKwWindow, "CUSTOMER.TQW", "Look up, add and change customers"),
       Item("&Orders...", kKwWindow, "ORDERS.TQW", "Look up, add and change orders"),
       Item("Order &Lines...", kKwWindow, "ITEMS.TQW", "The lines of the orders",
            kMenuSeparator),
       Popup("&Maintenance", "Upkeep of the data files",
             {Item("&Re-Index Files", kKwReindex, "", "Rebuild the indexes of the data files"),
              Item("&Pack File", kKwPackFile, "", "Remove the deleted records for good"),
              Item("&Import/Export...", kKwImportExport, "",
                   "Carry records between files")}),
       Item("&Notepad", kKwExe, "NOTEPAD.EXE", "Write a note on the side", kMenuSeparator),
       Item("E&xit", kKwExit, "", "Close the application")}));
  bar.push_back(Popup(
      "&Edit", "Edit the current field or record",
      {Item("&Undo", kKwUndo, "", "Undo the last change", kMenuSeparator),
       Item("Cu&t", kKwCut, "", "Move the selection to the clipboard"),
       Item("&Copy", kKwCopy, "", "Copy the selection to the clipboard"),
       Item("&Paste", kKwPaste, "", "Insert the clipboard"),
       Item("C&lear", kKwClear, "", "Empty the current field", kMenuSeparator),
       Item("&Add Record", kKwAddRecord, "", "Start a new record"),
       Item("&Delete Record", kKwDelete, "", "Delete or undelete the current record")}));
  bar.push_back(Popup(
      "&Records", "Order and choice of the records",
      {Item("&Natural Order", kKwNaturalOrder, "", "Records in the order they were added"),
       Item("&Index Order", kKwIndexOrder, "", "Records in the order of an index"),
       Item("&Find...", kKwFindOrder, "", "Find a record by its key", kMenuSeparator),
       Item("&Show Deleted", kKwDeletedRecs, "", "Show or hide the deleted records",
            kMenuSeparator),
       // A formula of the menu: a field of the open order lines through a
       // math function into the shop's own helper (SHOP.H).
       Item("&Note Quantity Root", kKwDoFunction, kNoteFormula,
            "Note the square root of the line's quantity in NOTE.TXT")}));
  bar.push_back(Popup(
      "&Window", "Arrange the windows",
      {Item("&Tile", kKwTile, "", "Windows side by side"),
       Item("&Cascade", kKwCascade, "", "Windows overlapping"),
       Item("&Arrange Icons", kKwArrange, "", "Line up the minimised windows")}));
  bar.push_back(Popup("&Help", "About this application",
                      {Item("&About...", kKwWindow, "ABOUT.TQW", "Who made this application")}));
  // WriteDesktop builds the same name from kAppName to point the project at this menu; change both
  // together.
  const std::string path = std::string(kAppName) + ".TQM";
  return menu.Write(path) || Fail("cannot write " + path);
}

// ---------------------------------------------------------------------------
// Links, desktop, pictures.

bool WriteLinks() {
  // Ties customers to their orders and orders to their lines. The fields on either side of a link
  // have the same type and picture, and every one of them is indexed in SampleFiles.
  LinkList links;
  links.SetPath(std::string(kAppName) + ".lnk");
  struct {
    const char *parent, *parent_field, *child, *child_field;
  } const kLinks[] = {
      {"CUSTOMER.DBF", "CUSTNO", "ORDERS.DBF", "CUSTNO"},
      {"ORDERS.DBF", "ORDNO", "ITEMS.TQB", "ORDNO"},
  };
  for (const auto& l : kLinks)
    links.AddLink(l.parent, l.parent_field, l.child, l.child_field,
                  LinkList::Classify(l.parent, l.parent_field, l.child, l.child_field, false));
  return links.Save() || Fail("cannot write the link file");
}

bool WriteDesktop() {
  // The setters below give no result that is checked; a failure to store the settings shows only
  // in the answer of Commit.
  DesktopFile desktop;
  desktop.Open(kAppName, true);
  desktop.SetTitle(kTitle);
  desktop.SetIcon(kIconFile);
  desktop.SetMenu(std::string(kAppName) + ".TQM");
  // What the options dialog stores.
  desktop.SetReGenerate(true);
  desktop.SetMaxUsers(1);
  desktop.SetMaxRecords(10000);
  desktop.SetFrame("Frame.skf");
  desktop.SetMain("Main.skm");
  desktop.SetWirelessOption(2);   // no wireless updates
  desktop.AppendInclude(kHelperFile);
  // What the menu designer stores: a pale blue background.
  desktop.SetMenuBrush(LogBrush{0, 0x00F0E0D0, 0});
  return desktop.Commit() || Fail("cannot write the desktop");
}

// Appends the low byte first, the order that bitmap and icon files require, whatever the byte
// order of the machine. 0x1234 becomes the bytes 34 12, and anything above 16 bits is dropped.
void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, so the whole number comes out lowest byte first: 12342 (0x3036) becomes 36 30 00
// 00.
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The shop picture of the logo and the icon: a striped awning over a blue
// front with a door, on white; `size` pixels square, rows bottom first, 24
// bits a pixel in blue, green, red order.
std::string ShopPixels(int size) {
  std::string pixels;
  for (int row = 0; row < size; ++row) {
    // Scales the pixel to the drawing and turns it upside down in one step, as the first row
    // written is the bottom one. At size 64 row 0 gives y = 63; at size 32 it gives 31 * 64 / 32 =
    // 62. Both lie in the pavement, so the ranges below serve either size.
    const int y = (size - 1 - row) * 64 / size;   // in a 64 by 64 drawing
    for (int col = 0; col < size; ++col) {
      const int x = col * 64 / size;
      // Colours are written with red in the high byte. They are split up at the end of the loop
      // with the lowest byte, blue, going out first, so awning red 0xD02020 becomes 20 20 D0.
      std::uint32_t rgb = 0xFFFFFF;
      if (y >= 6 && y < 22)
        rgb = ((x / 8) % 2 == 0) ? 0xD02020 : 0xFFFFFF;                // awning
      else if (y >= 22 && y < 60 && x >= 6 && x < 58)
        rgb = (x >= 26 && x < 38 && y >= 36) ? 0x704010 : 0x2050A0;     // door, front
      if (y >= 60 && x >= 2 && x < 62) rgb = 0x404040;                  // pavement
      pixels += static_cast<char>(rgb & 0xFF);
      pixels += static_cast<char>((rgb >> 8) & 0xFF);
      pixels += static_cast<char>((rgb >> 16) & 0xFF);
    }
  }
  return pixels;
}

// The information header of a 24-bit picture (rows of a multiple of four
// bytes need no padding, which holds for the sizes used here).
std::string InfoHeader(int width, int height, std::uint32_t image_size) {
  // Appends the fields in the fixed order of the 40-byte Windows bitmap header. A field left out
  // or given the wrong size would shift all those after it.
  std::string h;
  Put32(h, 40);
  Put32(h, static_cast<std::uint32_t>(width));
  // A positive height means that the rows are stored bottom first, as ShopPixels delivers them.
  Put32(h, static_cast<std::uint32_t>(height));
  Put16(h, 1);
  Put16(h, 24);
  Put32(h, 0);
  Put32(h, image_size);
  // Resolution across and down in pixels per metre; 2835 is about 72 dots per inch.
  Put32(h, 2835);
  Put32(h, 2835);
  Put32(h, 0);
  Put32(h, 0);
  return h;
}

bool WriteBytes(const std::string& name, const std::string& bytes) {
  // Binary mode keeps Windows from putting a carriage return before each byte 10. That would
  // damage the pictures and double the carriage returns that WriteHelpers has already added.
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened leaves the stream in a failed state, so this one test covers
  // opening as well as writing.
  return out.good() || Fail("cannot write " + name);
}

// The logo of the about window: 64 by 64.
// The shop's own functions for its formulas, included by the generated
// files that hold formulas.
bool WriteHelpers() {
  const char* const lines[] = {
      "// Functions of the Corner Shop Sales formulas, beside those of the",
      "// run-time library.",
      "#ifndef SHOP_H",
      "#define SHOP_H",
      "#include <stdio.h>",
      "",
      "// Notes a value in NOTE.TXT (written anew) and gives it back.",
      "inline double Say(double dValue)",
      "{",
      "\tFILE *fNote = fopen(\"NOTE.TXT\", \"w\");",
      "\tif (fNote) {",
      "\t\tfprintf(fNote, \"%.10g\\n\", dValue);",
      "\t\tfclose(fNote);",
      "\t}",
      "\treturn dValue;",
      "}",
      "",
      "#endif",
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return WriteBytes(kHelperFile, text);
}

bool WriteLogo(const std::string& name) {
  // Rows of 64 * 3 = 192 bytes are a multiple of four and need no padding, and the whole picture
  // is 64 * 192 = 12288 bytes. Another size must keep size * 3 divisible by four or add padding.
  const std::string pixels = ShopPixels(64);
  std::string bmp = "BM";
  // Size of the whole file: 14 bytes of file header, 40 of information header and 12288 of pixels
  // make 12342.
  Put32(bmp, 14 + 40 + static_cast<std::uint32_t>(pixels.size()));
  Put32(bmp, 0);
  // Where the pixels begin: byte 54, right after both headers, since a 24-bit picture has no
  // colour table.
  Put32(bmp, 14 + 40);
  bmp += InfoHeader(64, 64, static_cast<std::uint32_t>(pixels.size()));
  return WriteBytes(name, bmp + pixels);
}

// The application's icon: one 32 by 32 image, opaque (an empty AND mask).
bool WriteIcon(const std::string& name) {
  const std::string pixels = ShopPixels(32);
  // One bit a pixel makes 4 bytes for each of the 32 rows, 128 in all. Zero bits mean that the
  // picture is drawn over the background everywhere, white corners included.
  const std::string mask(32 * 4, '\0');
  // Header, picture and mask together: 40 + 3072 + 128 = 3240 bytes. The directory entry below
  // needs this full size, not only that of the pixels.
  const std::uint32_t image = 40 + static_cast<std::uint32_t>(pixels.size() + mask.size());
  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);    // an icon
  Put16(ico, 1);    // one image
  ico += static_cast<char>(32);
  ico += static_cast<char>(32);
  // Added as a single character on purpose: a string literal "\0" would count as empty and append
  // nothing, which would shift the rest of the entry.
  ico += '\0';      // no palette
  ico += '\0';
  Put16(ico, 1);    // planes
  Put16(ico, 24);   // bits a pixel
  Put32(ico, image);
  // The image begins at byte 22, after the 6 bytes of the file header and the 16 of its single
  // directory entry.
  Put32(ico, 6 + 16);
  // The image's height counts the picture and its mask.
  ico += InfoHeader(32, 64, static_cast<std::uint32_t>(pixels.size() + mask.size()));
  return WriteBytes(name, ico + pixels + mask);
}

// The target is the bare name and so lands in the current folder, which main has set to the
// staging folder. The kit path must be absolute, or it would be looked up from there as well.
bool CopyFromKit(const fs::path& kit, const std::string& name) {
  std::error_code ec;
  fs::copy_file(kit / name, name, fs::copy_options::overwrite_existing, ec);
  return !ec || Fail("cannot copy " + (kit / name).string());
}

// ---------------------------------------------------------------------------

bool SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  return _putenv_s(name, value.c_str()) == 0;
#else
  return setenv(name, value.c_str(), 1) == 0;
#endif
}

// Writes the whole project into the current folder and stops at the first failure. The registry
// entries come first because DriverForFile needs them, and the data files with their records come
// before everything else.
bool WriteProject(const fs::path& kit) {
  int entry = 0;
  settings::ClearRegistry(entry);
  settings::AddRegistryEntry(entry, "XBASE", ".DBF", "QXB.DLL");
  settings::AddRegistryEntry(entry, "TQC3", ".TQB", "TQC3.DLL");

  const std::vector<SampleFile> files = SampleFiles();
  for (const SampleFile& file : files) {
    const std::optional<DriverEntry> driver = DriverForFile(file.path);
    // Once this loop has passed for every file, the second loop can use the driver without testing
    // it again.
    if (!driver) return Fail("no driver for " + file.path);
    if (!CreateDataFile(file, driver->library)) return false;
  }
  // The records go in once every definition exists (an adjustment names
  // another file).
  for (const SampleFile& file : files)
    if (!AppendRecords(file, DriverForFile(file.path)->library, RecordsOf(file.path)))
      return false;
  return CopyFromKit(kit, "Default.ico") && CopyFromKit(kit, "Default.tqm") &&
         WriteLogo("LOGO.BMP") && WriteIcon(kIconFile) && WriteCustomerWindow() && WriteOrdersWindow() &&
         WriteItemsWindow() && WriteAboutWindow() && WriteMenu() && WriteLinks() &&
         WriteHelpers() && WriteDesktop();
}

// Moves the new project into place: the old project files go (README.md and
// dot files such as .gitattributes stay), the new ones come.
bool Replace(const fs::path& staging, const fs::path& out) {
  // Runs only after the whole project has been written without a message, so a failed build leaves
  // the old project as it was. Both paths are absolute, as main has already gone back to its
  // former folder.
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) return Fail("cannot make " + out.string());
  for (const fs::directory_entry& e : fs::directory_iterator(out, ec)) {
    const std::string name = e.path().filename().string();
    if (name == "README.md" || name.starts_with('.')) continue;
    fs::remove_all(e.path(), ec);
    if (ec) return Fail("cannot remove " + e.path().string());
  }
  for (const fs::directory_entry& e : fs::directory_iterator(staging, ec)) {
    // The staging folder lies beside the target, so a move is a plain rename, which cannot in
    // general cross from one file system to another.
    fs::rename(e.path(), out / e.path().filename(), ec);
    if (ec) return Fail("cannot move " + e.path().string());
  }
  // Removes the folder only if it is empty, which it is once every entry has been moved. The
  // result is not tested: the project is in place by then, and the next run clears the staging
  // folder at its start.
  fs::remove(staging, ec);
  return true;
}

}  // namespace

// Checks the arguments, builds in a staging folder with private settings, puts the surroundings
// back as they were, and only then replaces the target.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make-sample KIT_DIR OUT_DIR\n", stderr);
    return 2;
  }
  std::error_code ec;
  // Both paths are made absolute while the starting folder is still current; relative ones would
  // change their meaning at SetCurrentDirectory below.
  const fs::path kit = fs::absolute(argv[1], ec);
  const fs::path out = fs::absolute(argv[2], ec).lexically_normal();
  // Looks for a file that has to be copied later anyway. A wrong kit folder is thus found before
  // anything is written, and counts as a wrong command line with exit code 2.
  if (ec || !fs::is_regular_file(kit / "Default.ico")) {
    Fail(std::string(argv[1]) + " is not the kit");
    return 2;
  }
  const fs::path staging = out.parent_path() / (out.filename().string() + ".new");
  fs::remove_all(staging, ec);
  // Gives false also when the folder already exists, so remains of an earlier run that could not
  // be removed stop the program here instead of mixing with the new files.
  if (!fs::create_directories(staging, ec)) {
    Fail("cannot make " + staging.string());
    return 1;
  }
  const fs::path ini = staging.parent_path() / (out.filename().string() + ".make-sample.ini");
  fs::remove(ini, ec);
  // Must come before WriteProject, whose first step clears and refills the driver registry; this
  // points it to the private file. That file lies beside the staging folder, not in it, so Replace
  // does not move it into the project.
  SetEnv("TARQUIL_INI", ini.string());

  WatchingUI ui;
  SetUI(&ui);
  const std::string old_dir = platform::CurrentDirectory();
  // The project files are opened by bare names, and those names are also what the windows, links
  // and desktop store. Making the staging folder current keeps paths of this machine out of the
  // sample.
  platform::SetCurrentDirectory(staging.string());
  bool ok = WriteProject(kit);
  // Goes back before Replace, because Windows does not remove a folder that is the current one of
  // a running process.
  platform::SetCurrentDirectory(old_dir);
  // The message object is local to main, so it is unhooked as soon as the writing is over.
  SetUI(nullptr);
  fs::remove(ini, ec);
  // Asked only if the steps themselves succeeded, as a failed step has already given its reason.
  // Setting ok to false skips Replace and leads to the failure exit below.
  if (ok && ui.shown > 0) ok = Fail("the sample made messages; nothing replaced");
  if (ok) ok = Replace(staging, out);
  if (!ok) {
    // The staging folder is left in place after a failure so that its files can be looked at; the
    // next run with the same target deletes it.
    std::fprintf(stderr, "make-sample: the new files stay in %s\n", staging.string().c_str());
    return 1;
  }
  return 0;
}
