#pragma once
// The numbered strings of data access: the messages of data file maintenance
// and of the driver registry dialog, and the texts of the drivers' error
// codes. DataAccessString is the lookup of this folder; it falls back to the
// program's string table, which holds the error texts 1..88 and 2075..7016.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/string_table.h"
#include "common/ui.h"

namespace tq {

enum DataAccessStringNumber : int {
  kStrNoDllEntry = 597,               // "No DLL Entry For ... %s"
  kStrContainsData = 2100,            // "File   %s  Contains Data ... Are You Sure ..."
  kStrUnableToReconfigure = 2101,     // "Unable To Reconfigure File"
  kStrReIndexing = 2102,              // "Re-Indexing DataFile"
  kStrTempFileNotCreated = 2103,      // "Temp File Not Created - Cancel Will Not Apply"
  kStrRegistryDialogTitle = 2104,     // "DLL's For DataBase Files"
  kStrNoDllType = 2105,               // "No DLL Type Specified"
  kStrNoFileExtension = 2106,         // "No File Extension Specified"
  kStrNoDllName = 2107,               // "No DLL Name Specified"
  kStrDllNotFound = 2108,             // "DLL  %s  Not Found  ...  Add Anyway ?"
  kStrDeleteDllEntry = 2109,          // "Delete Current DLL Entry ?"
  kStrDefaultMark = 2110,             // "Default>"
  kStrIndexRebuilt = 2111,            // "Index %s Does Not Match Its Data File - Rebuilding"
  kStrRestructureRestored = 2112,     // "Restructure Of %s Was Interrupted - ..."
  kStrRegistryBlank = 2113,           // "The File Type, Extension And DLL Name May Not ..."
};

// This folder's own numbered strings, sorted by number.
std::span<const StringEntry> DataAccessStringTable();

// The string with number n: this folder's table first, then the program's;
// empty when neither has it.
std::string_view DataAccessString(int n);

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
