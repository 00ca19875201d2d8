#pragma once
// The ground the data file tests stand on: a fresh current folder with its
// own settings file (the registry naming both drivers), scripted messages,
// and small helpers to make data files and look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/file_access_driver.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "native/dataaccess/driver_test_util.h"
#include "support/test_support.h"

namespace tq::datatest {

inline void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

// An environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    SetEnv(name, value);
  }
  ~ScopedEnv() {
    if (old_)
      SetEnv(name_, *old_);
    else
      UnsetEnv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

inline std::string ExtensionOf(const std::string& library) {
  return library == "QXB.DLL" ? ".DBF" : library == "TQSQL.DLL" ? ".TQS" : ".TQB";
}

inline FieldInfo Field(const std::string& name, std::int32_t type, int width, int decimals = 0,
                       bool indexed = false, std::string picture = {}) {
  FieldInfo f;
  f.name = name;
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  f.indexed = indexed;
  f.picture = picture.empty() ? std::to_string(width) + (type == TQ_FT_NUMERIC ? "#" : "X")
                              : picture;
  return f;
}

// The records of the tests: customer name, amount, birthday, a memo.
inline std::vector<FieldInfo> CustomerFields(bool with_memo = true) {
  std::vector<FieldInfo> f = {Field("NAME", TQ_FT_CHAR, 20, 0, true),
                              Field("AMOUNT", TQ_FT_NUMERIC, 8, 2, false, "5#.2#"),
                              Field("BORN", TQ_FT_DATE, 8, 0, true, "8#")};
  if (with_memo) f.push_back(Field("NOTES", TQ_FT_MEMO, 10));
  return f;
}

class DataFileTest : public ::testing::Test {
 protected:
  DataFileTest() {
    int i = 0;
    settings::ClearRegistry(i);
    settings::AddRegistryEntry(i, "XBASE", ".DBF", "QXB.DLL");
    settings::AddRegistryEntry(i, "TQC3", ".TQB", "TQC3.DLL");
    settings::AddRegistryEntry(i, "SQL", ".TQS", "TQSQL.DLL");
    drivertest::UseOwnServerTables(dir_.path().string());
  }

  // A data file with these fields and records (values in field order; a
  // record whose first value is "*" is written and then deleted).
  void Make(const std::string& library, const std::string& path,
            const std::vector<FieldInfo>& fields,
            const std::vector<std::vector<std::string>>& records = {}) {
    {
      DataFile df(library, path, false);
      ASSERT_TRUE(df.Usable());
      for (const FieldInfo& f : fields) ASSERT_TRUE(df.AppendField(f));
      ASSERT_TRUE(df.WriteHeader());
      std::vector<std::int32_t> deleted;
      ASSERT_TRUE(df.BeginBatch(true));
      for (const auto& values : records) {
        df.BlankRecord();
        const bool drop = !values.empty() && values[0] == "*";
        for (std::size_t i = drop ? 1 : 0; i < values.size(); ++i)
          ASSERT_TRUE(df.SetValue(static_cast<int>(drop ? i - 1 : i), values[i])) << values[i];
        ASSERT_TRUE(df.Append());
        if (drop) deleted.push_back(df.CurrentRecord());
      }
      ASSERT_TRUE(df.EndBatch());
      for (std::int32_t n : deleted) DeleteRecord(df, n);
    }
    DataFile indexed(library, path, true);   // index files made and filled
    ASSERT_TRUE(indexed.Usable());
  }

  // Marks a record deleted through the driver itself.
  static void DeleteRecord(DataFile& df, std::int32_t number) {
    DriverFile f;
    ASSERT_TRUE(f.Open(df.Path(), platform::File::ReadWrite));
    std::vector<char> buffer(4096);
    std::int32_t length = 0, count = 0, deleted = 0;
    void* header = nullptr;
    ASSERT_EQ(df.Driver().DeleteRecord(f.get(), &number, buffer.data(), &length, &header, &count,
                                       &deleted),
              0);
  }

  // Every record of the file in the order asked for, each as its values
  // with blanks trimmed.
  static std::vector<std::vector<std::string>> Records(DataFile& df) {
    std::vector<std::vector<std::string>> out;
    for (bool more = df.First(); more; more = df.Next()) {
      std::vector<std::string> row;
      for (int i = 0; i < df.FieldCount(); ++i) {
        std::string v = df.Value(i);
        v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size()
                                                                 : v.find_first_not_of(' '));
        v.erase(v.find_last_not_of(' ') + 1);
        row.push_back(v);
      }
      out.push_back(row);
    }
    return out;
  }

  static std::vector<std::vector<std::string>> Records(const std::string& library,
                                                       const std::string& path,
                                                       const std::string& order = {}) {
    DataFile df(library, path, !order.empty());
    EXPECT_TRUE(df.Usable());
    if (!order.empty()) df.SetOrder(DataFile::kIndexOrder, df.IndexOf(order));
    return Records(df);
  }

  // Every file of the current folder with its bytes.
  static std::vector<std::pair<std::string, std::string>> Folder() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
      if (e.is_regular_file())
        files.emplace_back(e.path().filename().string(), test::ReadAll(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
  }

  static std::vector<std::string> FileNames() {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Folder()) names.push_back(name);
    return names;
  }

  // Runs a program beside the tests to its end; its exit code.
  static int Run(const std::string& command) {
    platform::StartedProgram p = platform::StartProgram(command, 1);
    EXPECT_GE(p.result, 32u) << command;
    int code = -1;
    platform::ProgramEnded(p, true, code);
    return code;
  }

  test::TempDir dir_;
  std::string ini_ = dir_.file("Tarquil.Ini");
  ScopedEnv env_{"TARQUIL_INI", ini_};
  ScriptedUI ui_;
};

}  // namespace tq::datatest
