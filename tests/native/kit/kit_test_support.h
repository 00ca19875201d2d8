#pragma once
// Fixtures of the run-time library's tests: data files made through the
// designer's own data file object, a recorder of the library's messages,
// and walks over an index.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "kit/lib/catalog.h"
#include "kit/lib/notify.h"
#include "kit/lib/table.h"
#include "support/test_support.h"

namespace tqkit::test {

// Records what the library shows and answers from a queue (Yes to
// questions and OK to the rest when it is empty).
class Recorder : public Notifier {
 public:
  // What the data-access layer shows comes here too, as in the program.
  Recorder() {
    SetNotifier(this);
    RouteDataAccessMessages();
  }
  ~Recorder() override {
    tq::SetUI(nullptr);
    SetNotifier(nullptr);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  int Show(Box kind, const std::string&, const std::string& text) override {
    shown.push_back(text);
    if (!answers.empty()) {
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    }
    return kind == Box::Question || kind == Box::QuestionCancel ? kReplyYes : kReplyOk;
  }
  bool Input(const std::string&, const std::string& prompt, std::string& text, bool) override {
    prompts.push_back(prompt);
    if (inputs.empty()) return false;
    text = inputs.front();
    inputs.erase(inputs.begin());
    return true;
  }
  bool FileName(bool, const std::string&, std::string& name) override {
    if (files.empty()) return false;
    name = files.front();
    files.erase(files.begin());
    return true;
  }
  bool Saw(const std::string& piece) const {
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& s) { return s.find(piece) != std::string::npos; });
  }

  std::vector<std::string> shown;
  std::vector<int> answers;
  std::vector<std::string> prompts;
  std::vector<std::string> inputs;   // answers to inputs, front first
  std::vector<std::string> files;    // names chosen in file dialogs
};

struct FieldSpec {
  const char* name;
  std::int32_t type;
  int width;
  int decimals;
  bool indexed;
};

// A data file with these fields and no records, as the designer writes it.
inline void MakeDataFile(const std::string& library, const std::string& path,
                         const std::vector<FieldSpec>& fields) {
  tq::ScriptedUI ui;
  tq::DataFile df(library, path, false);
  ASSERT_TRUE(df.Usable()) << path;
  for (const FieldSpec& s : fields) {
    tq::FieldInfo f;
    f.name = s.name;
    f.type = s.type;
    f.width = s.width;
    f.decimals = s.decimals;
    f.indexed = s.indexed;
    f.picture = std::to_string(s.width) + "X";
    ASSERT_TRUE(df.AppendField(f));
  }
  ASSERT_TRUE(df.WriteHeader());
  ASSERT_TRUE(ui.messages.empty());
}

// Every entry of index i, in stored order.
inline std::vector<std::pair<std::string, std::int32_t>> Entries(Table& t, int i) {
  std::vector<std::pair<std::string, std::int32_t>> out;
  std::string key;
  std::int32_t record = 0;
  bool more = t.IndexEnd(i, false, key, record);
  while (more && out.size() < 100000) {
    out.emplace_back(key, record);
    more = t.IndexStep(i, key, record, true, key, record);
  }
  return out;
}

// Checks that index i holds exactly the keys of the live records, in
// ascending order of (key, record) as the index's kind orders them.
inline void ExpectIndexRight(Table& t, int i) {
  SCOPED_TRACE("index on " + t.IndexField(i));
  const auto entries = Entries(t, i);
  std::vector<std::pair<std::string, std::int32_t>> live;
  t.ForEach(-1, [&](const Record& r) {
    live.emplace_back(t.Key(i, r), r.number);
    return true;
  });
  auto sorted_entries = entries;
  std::sort(sorted_entries.begin(), sorted_entries.end());
  std::sort(live.begin(), live.end());
  EXPECT_EQ(sorted_entries, live) << "the index holds the keys of the live records";
  // (Numbers in these tests are never negative, so byte order is theirs too.)
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end())) << "entries in key order";
  for (std::size_t k = 1; k < entries.size(); ++k) {
    if (entries[k - 1].first == entries[k].first) {
      EXPECT_LT(entries[k - 1].second, entries[k].second) << entries[k].first;
    }
  }
}

// The people file of the kit's tests (ID, NAME, SINCE, BYID indexed)
// declared as the generator declares it: NAME upper case, SINCE in reverse
// date order, BYID a segment of ID and one of NAME; ID unique when asked.
// Opens every declared file and answers the people file.
inline Table& DeclarePeople(Catalog& c, const std::string& file, const std::string& library,
                            bool unique_id) {
  const int n = c.Add(file, library, "", "ROOT", "", LT_ROOT, false);
  if (unique_id) c.Api(n)->AssignUnique("ID", TRUE);
  c.Api(n)->AssignKeyFunc("NAME", KfUpperCase);
  c.Api(n)->AssignKeyFunc("SINCE", KfDateRev);
  char id[] = "ID", name[] = "NAME";
  char* segments[] = {id, name, nullptr};
  int sizes[] = {6, 6, 0};
  c.Api(n)->AssignFileNumber("BYID", n);
  c.Api(n)->AssignSegFields("BYID", segments);
  c.Api(n)->AssignSegSizes("BYID", sizes);
  c.Api(n)->AssignKeyFunc("BYID", KfSegmentedKey);
  EXPECT_TRUE(c.OpenAll());
  return *c.At(n);
}

// The values of a field of the live records in natural order.
inline std::vector<std::string> Column(Table& t, const std::string& field) {
  std::vector<std::string> out;
  const int f = t.FieldIndex(field);
  t.ForEach(-1, [&](const Record& r) {
    out.push_back(Trim(t.Value(r, f)));
    return true;
  });
  return out;
}

}  // namespace tqkit::test
