// What a data-entry window does with its records: browsing, defaults,
// validations, the record limit, unique keys, child records following
// their parent, adjustments of the parent, and the record locks between
// windows and between running copies of the application.
#include "kit/lib/dataview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/include/charf.hpp"
#include "kit/lib/catalog.h"
#include "native/kit/kit_test_support.h"

namespace tqkit {
namespace {

using test::Column;
using test::ExpectIndexRight;
using test::MakeDataFile;
using test::Recorder;
using tq::test::TempDir;

// Two linked files as an application declares them: customers and their
// orders, an order's amount adding to its customer's balance.
class KitDataView : public ::testing::Test {
 protected:
  // The members dir_ and recorder_ are built before this body runs, so both are in place when the
  // files are made. The files have to exist before Declare, which opens them and asserts that this
  // worked.
  KitDataView() {
    MakeDataFile("QXB.DLL", "CUSTOMER.DBF",
                 {{"CUSTNO", TQ_FT_NUMERIC, 6, 0, true},
                  {"NAME", TQ_FT_CHAR, 20, 0, true},
                  {"CITY", TQ_FT_CHAR, 12, 0, false},
                  {"BALANCE", TQ_FT_NUMERIC, 10, 2, false}});
    MakeDataFile("QXB.DLL", "ORDERS.DBF",
                 {{"ORDNO", TQ_FT_NUMERIC, 6, 0, true},
                  {"CUSTNO", TQ_FT_NUMERIC, 6, 0, true},
                  {"AMOUNT", TQ_FT_NUMERIC, 10, 2, false}});
    Declare(TheCatalog());
  }
  // TheCatalog() is shared by the tests, so each test has to leave it empty. This body runs before
  // the members are destroyed, so the data files are closed before dir_ goes.
  ~KitDataView() override { TheCatalog().Clear(); }

  // Starts the catalog afresh, so a test may call it again to switch to multi-user. The order of
  // Add gives the file numbers used throughout: CUSTOMER is 0 and ORDERS is 1, whose CUSTNO links
  // it to its parent. Unique fields and key functions are set before OpenAll, and for shared use
  // the lock service is started before it too. A failed ASSERT leaves only this function, not the
  // test that called it.
  static void Declare(Catalog& c, bool multi_user = false) {
    c.Clear();
    c.Add("CUSTOMER.DBF", "QXB.DLL", "", "ROOT", "", LT_ROOT, multi_user);
    c.Add("ORDERS.DBF", "QXB.DLL", "CUSTNO", "CUSTOMER.DBF", "CUSTNO", LT_ONEMANY, multi_user);
    c.Api(0)->AssignUnique("CUSTNO", TRUE);
    // This key function gives the NAME index its order: letter case is ignored and the names run
    // from last to first. The browsing, Find and cross-reference tests all expect that order.
    c.Api(0)->AssignKeyFunc("NAME", KfUpperCaseRev);
    c.Api(1)->AssignUnique("ORDNO", TRUE);
    if (multi_user) {
      ASSERT_EQ(c.Locks().Begin(true, 2), LockService::Start::Shared);
    }
    ASSERT_TRUE(c.OpenAll());
  }

  // A customer window: number, name, city, balance.
  struct Window {
    // SetFile comes first because Bind falls back on view.File() when no file number is given.
    explicit Window(Catalog& c, int file) : view(c) { view.SetFile(file); }
    DataView view;
    // Returns the number of the bound field, which Text and Set take. Numbers count from 0 in the
    // order of binding, so the tests can also write them as literals.
    int Bind(const char* field, int file = -1) {
      ViewField f;
      f.file = file < 0 ? view.File() : file;
      f.name = field;
      return view.Bind(f);
    }
    std::string Text(int vf) const { return Trim(view.Text(vf)); }
  };

  // Expects number, name and city to be bound as fields 0, 1 and 2. The saved record stays the one
  // shown, which several tests rely on afterwards. A failed ASSERT ends this helper only, and the
  // test goes on.
  void AddCustomer(Window& w, const char* number, const char* name, const char* city = "") {
    ASSERT_TRUE(w.view.Add());
    w.view.Set(0, number);
    w.view.Set(1, name);
    w.view.Set(2, city);
    ASSERT_TRUE(w.view.Save(false));
  }

  // Binds number, name, city and balance.
  static void Customers(Window& w) {
    // The order of these four calls fixes the field numbers: 0 is CUSTNO, 1 NAME, 2 CITY and 3
    // BALANCE. Changing it would break AddCustomer and every test that passes a literal number.
    w.Bind("CUSTNO");
    w.Bind("NAME");
    w.Bind("CITY");
    w.Bind("BALANCE");
  }

  // Declared before recorder_, so it is destroyed after it.
  TempDir dir_;
  Recorder recorder_;
};

TEST_F(KitDataView, BrowsesInNaturalOrderAndInIndexOrderAlsoBackwards) {
  Window w(TheCatalog(), 0);
  const int number = w.Bind("CUSTNO"), name = w.Bind("NAME");
  w.Bind("CITY");
  w.view.Start();
  EXPECT_TRUE(w.view.IsNew()) << "an empty file starts with a new record";
  // The numbers are deliberately out of order, so natural order (2, 1, 3), CUSTNO order (1, 2, 3)
  // and NAME order (3, 2, 1) all differ and cannot be mistaken for one another.
  AddCustomer(w, "2", "baker");
  AddCustomer(w, "1", "Abbott");
  AddCustomer(w, "3", "cole");

  using Move = DataView::Move;
  struct Step {
    Move move;
    bool moved;
    const char* number;
  };
  // Checks the result of each move and the record shown after it. A move that returns false must
  // leave the window where it was, as Next does on the last record, 3.
  auto walk = [&](const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      EXPECT_EQ(w.view.Go(s.move), s.moved);
      EXPECT_EQ(w.Text(number), s.number);
    }
  };
  walk({{Move::First, true, "2"}, {Move::Next, true, "1"}, {Move::Next, true, "3"},
        {Move::Next, false, "3"}, {Move::Previous, true, "1"}});
  // Index order on CUSTNO, then on NAME, whose filter browses from the last
  // upper-cased name to the first.
  ASSERT_TRUE(w.view.UseIndex(w.view.table()->IndexOfField("CUSTNO")));
  walk({{Move::First, true, "1"}, {Move::Next, true, "2"}, {Move::Last, true, "3"}});
  ASSERT_TRUE(w.view.UseIndex(w.view.table()->IndexOfField("NAME")));
  // Upper-cased and reversed, the names run COLE, BAKER, ABBOTT, which are customers 3, 2 and 1.
  // In plain byte order the capital A of Abbott would come before both lower-case names, so the
  // letter case matters here.
  walk({{Move::First, true, "3"}, {Move::Next, true, "2"}, {Move::Next, true, "1"},
        {Move::Next, false, "1"}});
  EXPECT_EQ(w.Text(name), "Abbott");
}

TEST_F(KitDataView, ANewRecordTakesItsDefaultsAndARememberedDefaultSeesTheSavedValue) {
  Window w(TheCatalog(), 0);
  ViewField number;
  number.file = 0;
  number.name = "CUSTNO";
  // As the generated code's "Auto-Increment" and "Previous Record" do.
  number.default_fn = [](char* buffer, long records) {
    // The function is called in two ways: with the number of records to fill a new record, and
    // with -1 to hand over a saved value. An empty file gives 0 + 1 = "1", and after one save the
    // next default is "2". The -1 call must leave the buffer alone.
    if (records != -1) std::snprintf(buffer, 32, "%ld", records + 1L);
  };
  w.view.Bind(number);
  ViewField city;
  city.file = 0;
  city.name = "CITY";
  city.room = 6;   // the picture "6X": a buffer of 7
  // Static, so that the lambda can use it without a capture. It is emptied by hand because a
  // static keeps its value if the test runs again in the same process.
  static char previous[7];
  previous[0] = '\0';
  city.default_fn = [](char* buffer, long records) {
    // Neither strcpy checks a length; the room of 6 set above is what keeps the text within the
    // seven bytes of previous. "Springfield" arrives as "Spring", six letters and the closing
    // zero. Raising the room means enlarging previous as well.
    if (records == -1)
      std::strcpy(previous, buffer);
    else
      std::strcpy(buffer, previous);
  };
  w.view.Bind(city);
  w.view.Start();
  EXPECT_EQ(w.Text(0), "1");
  EXPECT_EQ(w.Text(1), "");
  // Eleven letters fit the 12 of CITY, so the record keeps the whole name. Only the remembered
  // copy is cut, which is why the column ends up with both "Springfield" and "Spring".
  w.view.Set(1, "Springfield");
  ASSERT_TRUE(w.view.Save(false));
  ASSERT_TRUE(w.view.Add());
  EXPECT_EQ(w.Text(0), "2");
  EXPECT_EQ(w.Text(1), "Spring") << "remembered within the room of the picture";
  EXPECT_FALSE(w.view.Modified()) << "defaults alone do not change a record";
  ASSERT_TRUE(w.view.Save(true)) << "OK writes it anyway";
  EXPECT_EQ(Column(*w.view.table(), "CITY"), (std::vector<std::string>{"Springfield", "Spring"}));
}

TEST_F(KitDataView, AFailedValidationKeepsTheRecordUnsavedAndPointsAtItsField) {
  Window w(TheCatalog(), 0);
  w.Bind("CUSTNO");
  ViewField name;
  name.file = 0;
  name.name = "NAME";
  std::string seen;
  // Keeps a copy of what the validation was given, so the test can compare it with the typed text.
  // An empty name returns false and so refuses the save.
  name.valid_fn = [&seen](char* value) {
    seen = value;
    return std::strlen(value) > 0;
  };
  const int vf = w.view.Bind(name);
  int focused = -1;
  // Receives the number of the field that failed, the same number Bind returned for NAME. Starting
  // from -1 shows that the call was really made.
  w.view.on_focus = [&](int f) { focused = f; };
  w.view.Start();
  w.view.Set(0, "9");
  EXPECT_FALSE(w.view.Save(false));
  EXPECT_EQ(focused, vf);
  EXPECT_EQ(w.view.table()->Count(), 0);
  EXPECT_TRUE(w.view.Modified());
  w.view.Set(vf, "  Dora  ");
  ASSERT_TRUE(w.view.Save(false));
  EXPECT_EQ(seen, "Dora") << "the value as stored, without blanks around it";
  EXPECT_EQ(w.view.table()->Count(), 1);
}

TEST_F(KitDataView, TheRecordLimitAndUniqueKeysRefuseTheRecordWithTheirMessages) {
  Window w(TheCatalog(), 0);
  Customers(w);
  w.view.Start();
  AddCustomer(w, "1", "One");
  ASSERT_TRUE(w.view.Add());
  w.view.Set(0, "1");
  EXPECT_FALSE(w.view.Save(false));
  EXPECT_TRUE(recorder_.Saw("Cannot Save. Unique Field Exists"));
  // The refused record is still the one being entered, so correcting its number is enough and no
  // second Add is needed.
  w.view.Set(0, "2");
  ASSERT_TRUE(w.view.Save(false));

  // The file holds exactly two records now, so the limit is reached and Add itself refuses, before
  // anything can be typed.
  TheCatalog().max_records = 2;
  TheCatalog().max_records_message = "Enough";
  EXPECT_FALSE(w.view.Add());
  EXPECT_TRUE(recorder_.Saw("Enough"));
  EXPECT_EQ(w.view.table()->Count(), 2);
  EXPECT_EQ(w.Text(0), "2") << "the record shown stays";
  // The limit belongs to the shared catalog, not to this window, so it is raised again once the
  // refusal has been seen.
  TheCatalog().max_records = 100000;
  ExpectIndexRight(*w.view.table(), 0);
}

TEST_F(KitDataView, ATypedTextThatIsNoValueIsRefusedAtSaving) {
  Window w(TheCatalog(), 0);
  Customers(w);
  w.view.Start();
  w.view.Set(0, "5");
  // Thirteen digits cannot go into a number field of width 10 with 2 decimals. Set accepts the
  // text all the same; the refusal comes from Save.
  w.view.Set(3, "1234567890123");
  EXPECT_FALSE(w.view.Save(false));
  EXPECT_TRUE(recorder_.Saw("Does Not Fit"));
  // The balance is made valid first, so the next refusal can only come from the city.
  w.view.Set(3, "12.5");
  // The third argument is an error text given along with the value. CITY is a character field and
  // an empty text would suit it, so it is this text alone that makes Save refuse and that is then
  // shown.
  w.view.Set(2, "", "Invalid Date");
  EXPECT_FALSE(w.view.Save(false));
  EXPECT_TRUE(recorder_.Saw("Invalid Date"));
}

TEST_F(KitDataView, AnOrdersWindowFollowsTheCustomerAndItsAmountsAdjustTheBalance) {
  // Shared by several users: adjustments take the adjusted record's lock.
  Declare(TheCatalog(), true);
  Window customers(TheCatalog(), 0);
  Customers(customers);
  customers.view.Start();
  AddCustomer(customers, "1", "Abbott");
  AddCustomer(customers, "2", "Baker");

  // Opened after the customer window has started and while customer 2, the last one added, is
  // shown. That is the record the new window follows.
  Window orders(TheCatalog(), 1);
  ViewField amount;
  amount.file = 1;
  amount.name = "AMOUNT";
  // These four settings tie AMOUNT to the customer's BALANCE: saving an order adds its amount
  // there, deleting the order subtracts it.
  amount.adjust_file = 0;
  amount.adjust_field = "BALANCE";
  amount.on_add = adjAdd;
  amount.on_delete = adjSub;
  orders.Bind("ORDNO");
  const int link = orders.Bind("CUSTNO");
  orders.view.Bind(amount);
  // Nothing in the test marks this field as a link. That follows from Declare, which joined ORDERS
  // to CUSTOMER through CUSTNO.
  EXPECT_TRUE(orders.view.Bound(link).link);
  orders.view.Start();
  ASSERT_TRUE(orders.view.Following());
  EXPECT_EQ(orders.Text(link), "2") << "a new order belongs to the customer shown";

  // Sets only fields 0 and 2, the order number and the amount. The customer number is left to the
  // link, so the order goes to whichever customer is shown at that moment.
  auto add_order = [&](const char* no, const char* value) {
    ASSERT_TRUE(orders.view.Add());
    orders.view.Set(0, no);
    orders.view.Set(2, value);
    ASSERT_TRUE(orders.view.Save(false));
  };
  add_order("10", "25.50");
  add_order("11", "4.50");
  customers.view.Refresh();
  // 25.50 + 4.50, both added to customer 2.
  EXPECT_EQ(customers.Text(3), "30.00");

  // The customer window moves: the orders window follows.
  ASSERT_TRUE(customers.view.Go(DataView::Move::First));
  EXPECT_EQ(customers.Text(0), "1");
  EXPECT_TRUE(orders.view.IsNew()) << "customer 1 has no orders";
  // Goes to customer 1, so customer 2's balance stays at 30.00 and the sums below do not contain
  // this 7.
  add_order("12", "7");
  ASSERT_TRUE(customers.view.Go(DataView::Move::Next));
  EXPECT_EQ(orders.Text(0), "10");
  EXPECT_TRUE(orders.view.Go(DataView::Move::Next));
  EXPECT_EQ(orders.Text(0), "11");
  EXPECT_FALSE(orders.view.Go(DataView::Move::Next)) << "order 12 is customer 1's";

  // An edit takes the old amount back; a delete takes the amount away and
  // an undelete gives it back.
  ASSERT_TRUE(orders.view.BeginEdit());
  // Order 11 changes from 4.50 to 10.50, so the balance becomes 30.00 - 4.50 + 10.50 = 36.00.
  // Adding the new amount without taking the old one back would give 40.50.
  orders.view.Set(2, "10.50");
  ASSERT_TRUE(orders.view.Save(false));
  EXPECT_EQ(customers.Text(3), "36.00") << "the customer window shows the new balance";
  ASSERT_TRUE(orders.view.DeleteOrUndelete());
  // 36.00 - 10.50. The deleted order is no longer shown, so the window falls back to order 10.
  EXPECT_EQ(customers.Text(3), "25.50");
  EXPECT_EQ(orders.Text(0), "10");
  // Without this the deleted order could not be reached. Once it is on, Last lands on order 11,
  // and undeleting it adds its 10.50 to the balance again.
  orders.view.ShowDeleted(true);
  ASSERT_TRUE(orders.view.Go(DataView::Move::Last));
  ASSERT_TRUE(orders.view.Deleted());
  ASSERT_TRUE(orders.view.DeleteOrUndelete());
  EXPECT_EQ(customers.Text(3), "36.00");
  EXPECT_FALSE(orders.view.Deleted());
  for (int i = 0; i < orders.view.table()->IndexCount(); ++i)
    ExpectIndexRight(*orders.view.table(), i);
  // The streamed text is evaluated only if the expectation fails. Saw has then found a message, so
  // front() has an element to return.
  EXPECT_FALSE(recorder_.Saw("Locked")) << recorder_.shown.front();
  TheCatalog().Locks().Stop();
}

TEST_F(KitDataView, FindGoesToTheFirstRecordAtOrAfterTheValue) {
  Window w(TheCatalog(), 0);
  Customers(w);
  w.view.Start();
  AddCustomer(w, "1", "Carter");
  AddCustomer(w, "2", "abbott");
  AddCustomer(w, "3", "Baker");
  const int name = w.view.table()->IndexOfField("NAME");
  // The beginning of a name is enough: "ba" is upper-cased like the keys and leads to BAKER.
  ASSERT_TRUE(w.view.Find(name, "ba"));
  EXPECT_EQ(w.Text(1), "Baker") << "found without regard to case, the filter's";
  ASSERT_TRUE(w.view.Find(w.view.table()->IndexOfField("CUSTNO"), "2"));
  EXPECT_EQ(w.Text(1), "abbott");
  // The highest customer number is 3, so there is no record at or after 9.
  EXPECT_FALSE(w.view.Find(w.view.table()->IndexOfField("CUSTNO"), "9"));
  EXPECT_EQ(w.Text(1), "abbott") << "nothing found: the record stays";
}

#ifndef _WIN32
// What the windows keep is plain dBASE: another program's reader (dbview,
// which the test set-up installs) shows the live records with the values
// typed, and none of the deleted one.
TEST_F(KitDataView, RecordsKeptThroughAWindowReadBackInAnotherDbfTool) {
  // Exit status 0 means the shell found the tool. Otherwise the test is skipped rather than
  // failed, since it can say nothing without a second reader.
  if (std::system("command -v dbview >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "dbview is not installed (scripts/install-deps.sh installs it)";
  Window w(TheCatalog(), 0);
  Customers(w);
  w.view.Start();
  AddCustomer(w, "1", "Carter", "Boston");
  AddCustomer(w, "2", "O'Neil & Sons", "Albany");
  AddCustomer(w, "3", "Baker", "Austin");
  // The second record is changed, the first deleted.
  ASSERT_TRUE(w.view.Go(DataView::Move::First));
  // No index was chosen, so the records come in the order they were added and the second is
  // customer 2.
  ASSERT_TRUE(w.view.Go(DataView::Move::Next));
  w.view.Set(2, "Troy");
  ASSERT_TRUE(w.view.Save(false));
  ASSERT_TRUE(w.view.Go(DataView::Move::First));
  ASSERT_TRUE(w.view.DeleteOrUndelete());
  // This has to come before the tool runs, so that it reads finished files. The window w is not
  // used after this.
  TheCatalog().Clear();   // closes the files

  // Error output is joined to the normal output, so a complaint from the tool appears in the
  // failure message and also spoils the exact comparison below.
  FILE* p = popen("dbview -b -t -d'|' CUSTOMER.DBF 2>&1", "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  // pclose waits for the tool to end and returns its exit status.
  ASSERT_EQ(pclose(p), 0) << "dbview refused the file:\n" << out;
  // The balance never given stays blank, as dBASE keeps an empty number.
  EXPECT_EQ(out, "2|O'Neil & Sons|Troy||\n3|Baker|Austin||\n");
}
#endif

TEST_F(KitDataView, TwoWindowsOfOneCopyNeverEditTheSameRecord) {
  Window a(TheCatalog(), 0);
  Customers(a);
  a.view.Start();
  AddCustomer(a, "1", "Abbott");
  Window b(TheCatalog(), 0);
  Customers(b);
  b.view.Start();
  // Window a holds the record from here until its Save. That is why the same call is refused to b
  // in between and granted at the end of the test.
  ASSERT_TRUE(a.view.BeginEdit());
  a.view.Set(1, "Abbott & Co");
  EXPECT_FALSE(b.view.BeginEdit());
  EXPECT_TRUE(recorder_.Saw("File is Locked by Another User"));
  ASSERT_TRUE(a.view.Save(false));
  EXPECT_EQ(b.Text(1), "Abbott & Co") << "the other window shows the saved record";
  EXPECT_TRUE(b.view.BeginEdit());
}

TEST_F(KitDataView, TwoCopiesOfAMultiUserApplicationKeepEachOthersChanges) {
  Declare(TheCatalog(), true);
  Window a(TheCatalog(), 0);
  Customers(a);
  a.view.Start();
  AddCustomer(a, "1", "Abbott", "Rome");

  // A second catalog with its own lock service plays the part of another running copy within this
  // one process. It opens the same two files as the first.
  Catalog second;
  Declare(second, true);
  Window b(second, 0);
  Customers(b);
  b.view.Start();
  EXPECT_EQ(b.Text(1), "Abbott");

  // The first copy edits the record: the second is refused and nothing it
  // typed is taken.
  ASSERT_TRUE(a.view.BeginEdit());
  a.view.Set(1, "Abbott Hardware");
  EXPECT_FALSE(b.view.BeginEdit());
  EXPECT_TRUE(recorder_.Saw("File is Locked by Another User"));
  ASSERT_TRUE(a.view.Save(false));

  // Now the second copy may edit it, and starts from the saved name.
  ASSERT_TRUE(b.view.BeginEdit());
  // Nobody refreshed window b, so BeginEdit itself must have read the record again. Had b kept the
  // old "Abbott", its save would have put that name back over the first copy's change.
  EXPECT_EQ(b.Text(1), "Abbott Hardware");
  b.view.Set(2, "Milan");
  ASSERT_TRUE(b.view.Save(false));
  // Read through the first copy's table: its own new name and the second copy's city stand
  // together in one record.
  EXPECT_EQ(Column(*a.view.table(), "NAME"), std::vector<std::string>{"Abbott Hardware"});
  EXPECT_EQ(Column(*a.view.table(), "CITY"), std::vector<std::string>{"Milan"});
  EXPECT_GT(TheCatalog().Locks().Changes(0), 0u) << "the lock file counts the changes";
  // The files are closed before the lock service that guards them is stopped.
  second.Clear();
  second.Locks().Stop();
  TheCatalog().Locks().Stop();
}

TEST(KitLocks, AUserLimitHoldsWhileCopiesRunAndFreesWithThem) {
  TempDir dir;
  // Two users allowed: a count word and two slots.
  tq::test::WriteAll(LockService::kUserFile, std::string(2 + 2 * 4, '\0'));
  tq::test::WriteAll(LockService::kLockFile, std::string(4, '\0'));
  LockService one, two, three;
  for (LockService* l : {&one, &two, &three}) l->SetUsersAllowed(2);
  ASSERT_EQ(one.Begin(true, 1), LockService::Start::Shared);
  ASSERT_EQ(two.Begin(true, 1), LockService::Start::Shared);
  EXPECT_EQ(one.Users(), 2);
  // The two slots are taken by one and two, so the third copy is turned away. After two.Stop() the
  // same call succeeds, which shows that stopping frees the place.
  EXPECT_EQ(three.Begin(true, 1), LockService::Start::UserLimit);
  EXPECT_EQ(three.UserLimit(), 2) << "named in the refusal";
  two.Stop();
  EXPECT_EQ(one.Users(), 1);
  EXPECT_EQ(three.Begin(true, 1), LockService::Start::Shared);
  const std::string users = tq::test::ReadAll(LockService::kUserFile);
  ASSERT_GE(users.size(), 2u);
  EXPECT_EQ(users[0], 2) << "the count word";
  // A service that is already running can be begun again. Asking for no sharing gives Single.
  EXPECT_EQ(one.Begin(false, 1), LockService::Start::Single);
}

// The limit is the application's, whatever the list of users holds.
TEST(KitLocks, TheUsersAllowedAreTheApplicationsNotTheSizeOfTheList) {
  struct Case {
    const char* what;
    int allowed;
    int slots_in_file;   // -1: no list of users
    int starting;        // copies that start before one is refused (4: all)
  } cases[] = {
      {"a list left with more slots", 2, 5, 2},
      {"a list with fewer slots", 3, 1, 3},
      {"no list", 3, -1, 3},
      {"no limit", 0, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so no list of users is carried over from the case before.
    TempDir dir;
    if (c.slots_in_file >= 0) {
      tq::test::WriteAll(LockService::kUserFile,
                         std::string(2 + 4 * static_cast<std::size_t>(c.slots_in_file), '\0'));
    }
    // All four live until the end of the pass, so those that started keep their places while the
    // next one tries. The loop ends at the first refusal, leaving started as the number that got
    // in.
    LockService copies[4];
    int started = 0;
    for (LockService& l : copies) {
      l.SetUsersAllowed(c.allowed);
      if (l.Begin(true, 1) != LockService::Start::Shared) break;
      ++started;
    }
    EXPECT_EQ(started, c.starting);
    EXPECT_EQ(copies[0].Users(), c.starting);
    // The list holds a slot for each user allowed, and for each user working.
    const std::size_t slots = static_cast<std::size_t>(c.allowed > 0 ? c.allowed : c.starting);
    // The size is a lower bound because a longer list may stay as it is. For 3 users allowed and a
    // list of 1 slot, the file has to grow from 6 bytes to at least 2 + 4 * 3 = 14.
    EXPECT_GE(tq::test::ReadAll(LockService::kUserFile).size(), 2 + 4 * slots);
  }
}

TEST(KitLocks, FileLocksExcludeWritersAcrossCopiesAndNestWithinOne) {
  TempDir dir;
  LockService one, two;
  ASSERT_EQ(one.Begin(true, 2), LockService::Start::Shared);
  ASSERT_EQ(two.Begin(true, 2), LockService::Start::Shared);
  ASSERT_TRUE(one.LockFile(1, false));
  ASSERT_TRUE(one.LockFile(1, true)) << "a reader of this copy may start writing";
  // Copy one now holds file 1 three times, once for reading and twice for writing. Each hold needs
  // its own UnlockFile with the same second argument, and only after the third does two ask to
  // write.
  ASSERT_TRUE(one.LockFile(1, true));
  one.UnlockFile(1, true);
  EXPECT_EQ(two.LockRecord(1, 5, &two), LockService::Grant::Granted)
      << "record locks are apart from file locks";
  // The record is held by two, and stays so until its UnlockRecord below, whatever happens to the
  // file locks in between.
  EXPECT_EQ(one.LockRecord(1, 5, &one), LockService::Grant::Refused);
  one.UnlockFile(1, true);
  one.UnlockFile(1, false);
  EXPECT_TRUE(two.LockFile(1, true));
  two.UnlockFile(1, true);
  two.UnlockRecord(1, 5, &two);
  EXPECT_EQ(one.LockRecord(1, 5, &one), LockService::Grant::Granted);
}

// What a combo box offers for a selection "CrossRef( n, FIELD)".
TEST_F(KitDataView, ACrossReferenceOffersEachLiveValueOfItsFieldOnce) {
  Window w(TheCatalog(), 0);
  Customers(w);
  w.view.Start();
  AddCustomer(w, "1", "Carter", "Oslo");
  AddCustomer(w, "2", "abbott", "");
  AddCustomer(w, "3", "Baker", "Rome");
  AddCustomer(w, "4", "Dora", "Oslo");
  AddCustomer(w, "5", "Eve", "Lima");
  // Takes both "Eve" and "Lima" out of the values expected below, since only live records count.
  ASSERT_TRUE(w.view.DeleteOrUndelete()) << "Eve's record, shown last";

  struct Case {
    const char* selection;
    bool cross_ref;
    std::vector<std::string> values;
  } cases[] = {
      // NAME's index ignores letter case and runs from the last name back:
      // not the order of the bytes.
      {"CrossRef( 0, NAME)", true, {"Dora", "Carter", "Baker", "abbott"}},
      // No index: the order of the records, blanks and repeats left out.
      {"crossref(0,CITY)", true, {"Oslo", "Rome"}},
      {"CrossRef( 0, NOSUCH)", true, {}},
      {"CrossRef( 9, NAME)", true, {}},
      {"Oslo", false, {}},
  };
  for (const Case& c : cases) {
    // Starts with a leftover entry to show that the call empties the list, even for plain "Oslo",
    // where it returns false. An unknown field or file number still counts as a cross-reference:
    // true, with no values.
    std::vector<std::string> values{"left from before"};
    EXPECT_EQ(TheCatalog().CrossRefValues(c.selection, values), c.cross_ref) << c.selection;
    EXPECT_EQ(values, c.values) << c.selection;
  }
}

TEST_F(KitDataView, FieldValuesInFormulasComeFromTheWindowBeingWorkedOn) {
  Window w(TheCatalog(), 0);
  Customers(w);
  w.view.Start();
  AddCustomer(w, "4", "Dora", "Oslo");
  ASSERT_TRUE(w.view.BeginEdit());
  w.view.Set(3, "12.5");
  {
    // While scope exists, FIELD reads file 0 from this window, including what is typed but
    // unsaved. The braces matter: they end it before the last check on BALANCE.
    SourceScope scope(&w.view);
    EXPECT_DOUBLE_EQ(FIELD(0, "BALANCE") * 2, 25.0) << "the value typed, not yet saved";
    EXPECT_TRUE(FIELD(0, "CITY") == "Oslo");
    EXPECT_TRUE(FIELD(0, "CUSTNO") == 4);
    EXPECT_STREQ(String(FIELD(0, "NAME")), "Dora");
  }
  // The 12.5 was never saved, and the blank balance in the stored record reads as 0.
  EXPECT_DOUBLE_EQ(FIELD(0, "BALANCE"), 0.0) << "elsewhere: the record as saved";
  EXPECT_STREQ(String(2.50), "2.5");
  EXPECT_STREQ(String(3L), "3");
}

}  // namespace
}  // namespace tqkit
