// The message boxes of data access and the texts of the drivers' error codes;
// the texts live in the program's string table.
#include "dataaccess/strings_dataaccess.h"

#include <string>

#include "common/messages.h"

namespace tq {

std::string ErrorText(std::int32_t code) {
  std::string_view text = StringText(code);
  if (code > 0 && !text.empty()) return std::string(text);
  return "Error " + std::to_string(code);
}

void DataAccessWarning(int n, Owner owner) { MessageWarning(n, owner); }

void DataAccessWarning(int n, const std::string& arg, Owner owner) {
  MessageWarning(n, arg.c_str(), owner);
}

int DataAccessQuestion(int n, Owner owner) {
  return MessageQuestion(n, owner) == kYes ? kYes : kNo;
}

int DataAccessQuestion(int n, const std::string& arg, Owner owner) {
  return MessageQuestion(n, arg.c_str(), owner) == kYes ? kYes : kNo;
}

void ShowDriverError(const char* operation, std::int32_t code) {
  MessageDriverError(operation, ErrorText(code).c_str());
}

void ShowOperationFailed(const char* operation) { MessageSystemText(0, operation ? operation : ""); }

void ShowIndexError(std::int32_t code) { MessageSystemText(code, ErrorText(code)); }

}  // namespace tq
