#pragma once
// The message boxes of data access (data file maintenance, the driver
// registry dialog) and the texts of the drivers' error codes. The texts are
// the program's string table's: the error texts 1..88 and 2075..7016, the
// messages 2100..2110.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/ui.h"

namespace tq {

// The text of a driver's error code: the operating system's texts for 1..88,
// the data access texts for the others; "Error " and the number for a code
// without a text.
std::string ErrorText(std::int32_t code);

// Message boxes with the fixed caption whose text is string n (at most 99
// characters), formatted with the argument where one is given.
void DataAccessWarning(int n, Owner owner = 0);
void DataAccessWarning(int n, const std::string& arg, Owner owner = 0);
int DataAccessQuestion(int n, Owner owner = 0);                           // kYes / kNo
int DataAccessQuestion(int n, const std::string& arg, Owner owner = 0);   // kYes / kNo

// A failed driver call or file step: "%s - %s" with the operation and the
// error's text, system-modal, the operation as caption.
void ShowDriverError(const char* operation, std::int32_t code);
// A failure shown by the operation's name alone (system-modal, the fixed
// caption): "CloseMemoFile", "MemoFileReadHeader", "DeleteFile", ...
void ShowOperationFailed(const char* operation);
// An index's error: its text, system-modal, the fixed caption.
void ShowIndexError(std::int32_t code);

}  // namespace tq
