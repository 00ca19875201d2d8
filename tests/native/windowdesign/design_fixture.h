#pragma once
// A design surface in a fresh folder with its own settings file, a data
// file definition to place fields from, and a host whose data file and
// field choices are scripted.
#include <cstdlib>
#include <deque>
#include <string>

#include "common/ui.h"
#include "support/test_support.h"
#include "windowdesign/design_surface.h"

namespace tq::test {

class ScriptedDesignHost : public DesignHost {
 public:
  std::deque<std::string> data_files;   // empty text: cancelled
  std::deque<std::string> fields;
  int asked = 0;
  bool ChooseDataFile(std::string& path) override {
    ++asked;
    if (data_files.empty()) return false;
    path = data_files.front();
    data_files.pop_front();
    return !path.empty();
  }
  bool ChooseField(const std::string&, std::string& field) override {
    ++asked;
    if (fields.empty()) return false;
    field = fields.front();
    fields.pop_front();
    return !field.empty();
  }
};

// Sets an environment variable for the life of the object and puts the old
// state back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    Set(value.c_str());
  }
  ~ScopedEnvironment() { Set(had_ ? old_.c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const char* value) {
#ifdef _WIN32
    _putenv_s(name_, value ? value : "");
#else
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
#endif
  }
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// Fields NAME (character, label "Customer Name", blue on yellow, levels
// 2 and 3), PAID (logical) and NOTES (memo) of CUSTOMER.DBF.
inline const char* kCustomerAux =
    "Names:NAME,Customer Name\r\nTypes:CHAR,30,0\r\nATypes:Char,30S\r\n"
    "Index:No,NonUnique,30,None\r\nLinks:,\r\nDefault:\r\nSkip:\r\nValidate:\r\n"
    "Adjust:,,,\r\nColor:3,16711680,65535\r\nSecurity:2,3\r\nHelp:\r\nSelections:\r\n\r\n"
    "Names:PAID,Paid\r\nTypes:LOGICAL,1,0\r\nATypes:Logical,1L\r\n"
    "Index:No,NonUnique,1,None\r\nLinks:,\r\nDefault:\r\nSkip:\r\nValidate:\r\n"
    "Adjust:,,,\r\nColor:0,0,16777215\r\nSecurity:0,0\r\nHelp:\r\nSelections:\r\n\r\n"
    "Names:NOTES,Notes\r\nTypes:MEMO,10,0\r\nATypes:Memo,10M\r\n"
    "Index:No,NonUnique,10,None\r\nLinks:,\r\nDefault:\r\nSkip:\r\nValidate:\r\n"
    "Adjust:,,,\r\nColor:0,0,16777215\r\nSecurity:0,0\r\nHelp:\r\nSelections:\r\n\r\n";

class DesignFixture {
 protected:
  DesignFixture() {
    WriteAll(dir_.file("Tarquil.Ini"), "[Tarquil]\r\nGridWidth=9\r\nGridHeight=9\r\nGridOn=TRUE\r\n");
    WriteAll(dir_.file("CUSTOMER.DBF"), "");
    WriteAll(dir_.file("CUSTOMER.ABF"), kCustomerAux);
    surface_.Open(dir_.file("NEW.TQW"));
  }
  std::string Customer() const { return dir_.file("CUSTOMER.DBF"); }

  TempDir dir_;
  ScopedEnvironment ini_{"TARQUIL_INI", dir_.file("Tarquil.Ini")};
  ScriptedUI ui_;
  ScriptedDesignHost host_;
  DesignSurface surface_{host_};
};

}  // namespace tq::test
