#pragma once
// Reading and writing through the caller's TqFile, and files the drivers
// open themselves by name.
#include <cstdint>
#include <string>

#include "dataaccess/driver_abi.h"

namespace tq::drv {

bool Usable(const TqFile* f);
// Whole transfers: false on a short count or an error.
bool ReadExact(TqFile* f, std::int64_t offset, void* buf, std::uint32_t n);
bool WriteExact(TqFile* f, std::int64_t offset, const void* buf, std::uint32_t n);
// The count read (short at the end of the file), -1 on error.
std::int32_t ReadSome(TqFile* f, std::int64_t offset, void* buf, std::uint32_t n);
std::int64_t Length(TqFile* f);

// Whole contents of a small file of the driver's own; false when missing or
// unreadable or longer than `limit`.
bool ReadSmallFile(const std::string& name, std::string& bytes, std::size_t limit);
// Replaces a file of the driver's own through a temporary file beside it.
bool WriteFileSafely(const std::string& name, const std::string& bytes);

// Today as year, month, day (local time).
void Today(int& year, int& month, int& day);

// The part of a path after the last separator, and before it.
std::string BaseName(const std::string& path);
std::string DirName(const std::string& path);  // with its separator, or empty
// The position of the extension's dot within the last component, or npos.
std::size_t ExtensionDot(const std::string& path);
// The path with its extension replaced by `upper`, or by `lower` when the
// extension there starts with a small letter (X.DBF: X.DBT, x.dbf: x.dbt).
std::string ReplaceExtension(const std::string& path, const char* upper, const char* lower);

}  // namespace tq::drv
