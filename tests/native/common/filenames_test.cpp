#include "common/filenames.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(FileNameRule, AnswersTheFirstFaultOfTheFileNamePart) {
  struct Case {
    const char* name;
    int expected;
  } cases[] = {
      {"ABCDEFGH.TQW", 0},  // eight before the dot, three after
      {"A$B.TQW", 0},
      {"A@B", 0},
      {"!#$%&'()", 0},  // every punctuation mark allowed
      {"-@^_.X", 0},
      {"ABC.", 0},                  // an empty extension is no fault
      {"C:\\PROJ.V2\\ABC.TQW", 0},  // dots of directories do not count
      {"C:ABC.TQW", 0},
      {"A B.TQW", kStrNameInvalidCharacter},
      {"A+B", kStrNameInvalidCharacter},
      {"DIR\\A,B", kStrNameInvalidCharacter},
      {"CAF\xC9", kStrNameInvalidCharacter},  // not a letter of the C locale
      {"A.B.C", kStrNameTooManyDots},
      {"A B.C.D", kStrNameTooManyDots},  // dots are checked before characters
      {"ABC.ABCD", kStrNameExtensionTooLong},
      {"ABCDEFGHI.ABCD", kStrNameExtensionTooLong},  // extension before length
      {"ABCDEFGHI.TQW", kStrNameTooLong},
      {"ABCDEFGH J", kStrNameTooLong},  // length before characters
      {".TQW", kStrNameTooShort},
      {"", kStrNameTooShort},
      {"C:\\APP\\", kStrNameTooShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckFileName(c.name), c.expected);
  }
}

TEST(FileNameRule, ExtensionIsCheckedOrAppended) {
  struct Case {
    const char* name;
    const char* extension;
    int expected;
    const char* after;
  } cases[] = {
      {"ABC", ".ICO", 0, "ABC.ICO"},
      {"abc.ico", ".ICO", 0, "abc.ico"},
      {"..\\ABC", ".ICO", 0, "..\\ABC.ICO"},  // the dot of ".." is no extension
      {"ABC.BMP", ".ICO", kStrNameWrongExtension, "ABC.BMP"},
      {"ABC.IC", ".ICO", kStrNameWrongExtension, "ABC.IC"},
      {"ABC.", ".ICO", kStrNameWrongExtension, "ABC."},
      {"A B", ".ICO", kStrNameInvalidCharacter, "A B"},  // the file-name rule first
      {"ABCDEFGHI", ".ICO", kStrNameTooLong, "ABCDEFGHI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    EXPECT_EQ(CheckFileNameExtension(name, c.extension), c.expected);
    EXPECT_EQ(name, c.after);
  }
}

TEST(IdentifierRule, LetterFirstThenLettersDigitsUnderscores) {
  struct Case {
    const char* name;
    int expected;
  } cases[] = {
      {"Ab_1", 0},
      {"x", 0},
      {"", kStrNameTooShort},
      {"1ABC", kStrNameFirstNotLetter},
      {"_X", kStrNameFirstNotLetter},
      {"A-B", kStrNameInvalidCharacter},
      {"A B", kStrNameInvalidCharacter},
      {"A.B", kStrNameInvalidCharacter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckIdentifier(c.name), c.expected);
  }
}

}  // namespace
}  // namespace tq
