#pragma once
// The native memo file: 64-byte blocks. Block 0 is the header ("TQC3MEMO",
// version, block size, next free block, CRC-32 of the header); a memo starts
// at its block with the tag "TQM1", its length and the CRC-32 of its text,
// then the text. Changed memos go to the end.
#include <cstdint>

#include "dataaccess/driver_abi.h"

namespace tq::drv::tqc3 {

std::int32_t MemoReadHeader(TqFile* memo);
std::int32_t MemoWriteHeader(TqFile* memo);
std::int32_t MemoRead(TqFile* memo, char* buffer, const char* reference, std::int32_t width);
std::int32_t MemoWrite(TqFile* memo, const char* text, char* reference, std::int32_t width);

}  // namespace tq::drv::tqc3
