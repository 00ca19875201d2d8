// The numbered strings of the data file definitions, in the same form as the
// program's string table: sorted by number, each number once.
//
// Ranges in use:
//   288..351    the state names, in the order of the state list
//   1200..1209  the key filter list's display names
//   1216..1225  their key functions (display name + 16; "None" has none)
//   1240..1245  messages of the definition file and the field rules
#include "datafile/strings_datafile.h"

#include <algorithm>
#include <cstdio>

#include "common/messages.h"

namespace tq {
namespace {

using namespace std::string_view_literals;

constexpr StringEntry kDatafileStrings[] = {
    {288, "Alabama"sv},
    {289, "Alaska"sv},
    {290, "Alberta"sv},
    {291, "Arizona"sv},
    {292, "Arkansas"sv},
    {293, "American Somoa"sv},
    {294, "British Columbia"sv},
    {295, "California"sv},
    {296, "Colorado"sv},
    {297, "Connecticut"sv},
    {298, "Delaware"sv},
    {299, "District of Columbia"sv},
    {300, "Florida"sv},
    {301, "Georgia"sv},
    {302, "Guam"sv},
    {303, "Hawaii"sv},
    {304, "Idaho"sv},
    {305, "Illinois"sv},
    {306, "Indiana"sv},
    {307, "Iowa"sv},
    {308, "Kansas"sv},
    {309, "Kentucky"sv},
    {310, "Louisiana"sv},
    {311, "Maine"sv},
    {312, "Manitoba"sv},
    {313, "Maryland"sv},
    {314, "Marshall Islands"sv},
    {315, "Massachusetts"sv},
    {316, "Michigan"sv},
    {317, "Micronesia"sv},
    {318, "Minnesota"sv},
    {319, "Mississippi"sv},
    {320, "Missouri"sv},
    {321, "Montana"sv},
    {322, "Nebraska"sv},
    {323, "Nevada"sv},
    {324, "New Brunswick"sv},
    {325, "New Hampshire"sv},
    {326, "New Jersey"sv},
    {327, "New Mexico"sv},
    {328, "New York"sv},
    {329, "North Carolina"sv},
    {330, "North Dakota"sv},
    {331, "Nova Scotia"sv},
    {332, "Ohio"sv},
    {333, "Oklahoma"sv},
    {334, "Ontario"sv},
    {335, "Oregon"sv},
    {336, "Pennsylvania"sv},
    {337, "Peurto Rico"sv},
    {338, "Quebec"sv},
    {339, "Rhode Island"sv},
    {340, "Saskatchewan"sv},
    {341, "South Carolina"sv},
    {342, "South Dakota"sv},
    {343, "Tennessee"sv},
    {344, "Texas"sv},
    {345, "Utah"sv},
    {346, "Vermont"sv},
    {347, "Virgina"sv},
    {348, "Washington"sv},
    {349, "West Virgina"sv},
    {350, "Wisconsin"sv},
    {351, "Wyoming"sv},
    {1200, "Alpha Reverse"sv},
    {1201, "Date"sv},
    {1202, "Date Reverse"sv},
    {1203, "LowerCase"sv},
    {1204, "LowerCase Reverse"sv},
    {1205, "None"sv},
    {1206, "Numeric Reverse"sv},
    {1207, "Segmented Key"sv},
    {1208, "UpperCase"sv},
    {1209, "UpperCase Reverse"sv},
    {1216, "KfAlphaRev"sv},
    {1217, "KfDate"sv},
    {1218, "KfDateRev"sv},
    {1219, "KfLowerCase"sv},
    {1220, "KfLowerCaseRev"sv},
    {1222, "KfNumericRev"sv},
    {1223, "KfSegmentedKey"sv},
    {1224, "KfUpperCase"sv},
    {1225, "KfUpperCaseRev"sv},
    {1240, "Unable To Delete File: %s"sv},
    {1241, "Undefined Field Type: %ld"sv},
    {1242, "Char Field Too Long, Max = %i"sv},
    {1243, "Numeric Field Too Long, Max = %i"sv},
    {1244, "Field %s is already the Primary Key, this will override it"sv},
    {1245, "At Least One Field Must Be Indexed And Unique"sv},
};

const StringEntry* FindOwn(int n) {
  const auto* end = std::end(kDatafileStrings);
  const auto* it = std::lower_bound(std::begin(kDatafileStrings), end, n,
                                    [](const StringEntry& e, int k) { return e.number < k; });
  return it != end && it->number == n ? it : nullptr;
}

// Message texts are cut to 99 characters and formatted into 300, as the
// shared message boxes do; used for the strings that only this table holds.
template <typename Arg>
void ShowOwn(BoxKind kind, int n, Arg arg, Owner owner) {
  const std::string format(DatafileString(n).substr(0, 99));
  char text[300];
  std::snprintf(text, sizeof text, format.c_str(), arg);
  MessageRequest m;
  m.kind = kind;
  m.string_number = n;
  m.text = text;
  m.caption = kAppCaption;
  m.owner = owner;
  UI().Show(m);
}

}  // namespace

std::span<const StringEntry> DatafileStringTable() { return kDatafileStrings; }

std::string_view DatafileString(int n) {
  const StringEntry* e = FindOwn(n);
  return e ? e->text : StringText(n);
}

void DatafileWarning(int n, Owner owner) {
  if (HasString(n)) return MessageWarning(n, owner);
  MessageRequest m;
  m.kind = BoxKind::Warning;
  m.string_number = n;
  m.text = std::string(DatafileString(n).substr(0, 99));
  m.caption = kAppCaption;
  m.owner = owner;
  UI().Show(m);
}

void DatafileWarning(int n, const char* arg, Owner owner) {
  if (HasString(n)) return MessageWarning(n, arg, owner);
  ShowOwn(BoxKind::Warning, n, arg, owner);
}

void DatafileWarning(int n, std::int32_t arg, Owner owner) {
  if (HasString(n)) return MessageWarning(n, arg, owner);
  // "%ld" takes a long, "%i" an int: pass the width the text asks for.
  if (DatafileString(n).find("%l") != std::string_view::npos)
    ShowOwn(BoxKind::Warning, n, static_cast<long>(arg), owner);
  else
    ShowOwn(BoxKind::Warning, n, static_cast<int>(arg), owner);
}

void DatafileInformation(int n, const char* arg, Owner owner) {
  if (HasString(n)) return MessageInformation(n, arg, owner);
  ShowOwn(BoxKind::Information, n, arg, owner);
}

}  // namespace tq
