// Loading drivers by name: the version check and binding by name.
#include <gtest/gtest.h>

#include "dataaccess/file_access_driver.h"
#include "dataaccess/index_handle.h"
#include "native/dataaccess/driver_test_util.h"

namespace tq::drivertest {
namespace {

// Loads each driver by name, once in lower case to show that case does not matter, and then checks
// that every pointer in the entry table is set.
TEST(DriverLoader, BindsEveryEntryPointOfBothDrivers) {
  for (const char* library : {"QXB.DLL", "TQC3.DLL", "qxb.dll"}) {
    SCOPED_TRACE(library);
    DriverSession s(library);
    ASSERT_EQ(s.load_result(), 0);
    const TqFileEntryPoints& e = s.driver().Entries();
// The list macro applies this check to each entry point in turn, so an entry added to the list is
// covered without a change here.
#define TQ_EXPECT_BOUND(name, type) EXPECT_NE(e.name, nullptr) << #name;
    TQ_FILE_ENTRY_POINTS(TQ_EXPECT_BOUND)
#undef TQ_EXPECT_BOUND
    IndexHandle index(s.driver());
    // Creating an index uses the entry points that IndexHandle binds for itself, and the message
    // check after it covers both bindings.
    EXPECT_TRUE(index.Create(s.dir().file("X.IDX"), 10, TQ_KEY_STRING, true));
    EXPECT_TRUE(s.ui().messages.empty());
  }
}

// A library that cannot be used is reported by the code from Load alone: no message is shown and
// the driver stays unloaded.
TEST(DriverLoader, RefusesMissingAndWrongVersionLibraries) {
  struct Case {
    const char* library;
    int code;
  } cases[] = {
      {"NOSUCH.DLL", TQ_ERR_FILE_NOT_FOUND},
      {"TQOLD.DLL", TQ_ERR_WRONG_VERSION},    // version 1.5
      {"TQNOVER.DLL", TQ_ERR_WRONG_VERSION},  // no version at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    DriverSession s(c.library);
    EXPECT_EQ(s.load_result(), c.code);
    EXPECT_FALSE(s.driver().IsLoaded());
    EXPECT_TRUE(s.ui().messages.empty());
  }
}

TEST(DriverLoader, WarnsForEachMissingEntryPointInTableOrder) {
  DriverSession s("TQPART.DLL");
  ASSERT_EQ(s.load_result(), 0);
  const char* missing[] = {"ReadHeader", "WriteHeader", "ReadRecord", "WriteRecord",
                           "DeleteRecord", "UndeleteRecord", "ByteOffsetToRecordNumber",
                           "RecordNumberToByteOffset", "ProcessFieldRead", "ProcessFieldWrite",
                           "RemoveMemo", "ReadMemo", "WriteMemo", "MemoFileReadHeader",
                           "MemoFileWriteHeader", "GetMemoFileName", "GetIndexFileName"};
  // This has to stop the test on a mismatch, because the loop below indexes the messages by
  // position.
  ASSERT_EQ(s.ui().messages.size(), std::size(missing));
  for (std::size_t i = 0; i < std::size(missing); ++i) {
    const MessageRequest& m = s.ui().messages[i].message;
    EXPECT_EQ(m.text, std::string("Can't Find Function ") + missing[i] + " in DLL");
    EXPECT_EQ(m.caption, "TQPART.DLL");
    EXPECT_EQ(m.kind, BoxKind::Warning);
    EXPECT_EQ(m.owner, 0u);
  }
  // What is there works; what is not answers "invalid function".
  FileCaps caps;
  EXPECT_EQ(s.driver().GetFileCaps(&caps), 0);
  EXPECT_STREQ(caps.format_name, "FIXTURE");
  char name[TQ_MAX_PATH] = "X.DAT";
  // Both functions are in the list of missing ones, yet only this one answers with an error;
  // GetIndexFileName answers 0 even so.
  EXPECT_EQ(s.driver().GetMemoFileName(name), TQ_ERR_INVALID_FUNCTION);
  EXPECT_EQ(s.driver().GetIndexFileName(name, "X.DAT", "F"), 0);

  // The index entry points are bound per index, each missing one warned of.
  s.ui().messages.clear();
  // The messages were cleared just before, so the 14 counted next come from this constructor
  // alone.
  IndexHandle index(s.driver());
  EXPECT_EQ(s.ui().messages.size(), 14u);
  EXPECT_EQ(s.ui().messages.front().message.text, "Can't Find Function CreateIndex in DLL");
  EXPECT_EQ(s.ui().messages.back().message.text, "Can't Find Function SetKeyDupes in DLL");
  // The handle can still be made without its entry points, but creating an index through it fails.
  EXPECT_FALSE(index.Create("X.IDX", 10, TQ_KEY_STRING, true));
}

}  // namespace
}  // namespace tq::drivertest
