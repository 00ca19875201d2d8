#pragma once
// dBASE III PLUS memo files: 512-byte blocks, block 0 the header (next free
// block at byte 0, 0x03 at byte 16), each memo from the start of its block
// up to 0x1A 0x1A. Changed memos go to the end; old blocks are not reused.
#include <cstdint>

#include "dataaccess/driver_abi.h"

namespace tq::drv::qxb {

constexpr std::uint32_t kMemoBlock = 512;

std::int32_t MemoReadHeader(TqFile* memo);
std::int32_t MemoWriteHeader(TqFile* memo);
std::int32_t MemoRead(TqFile* memo, char* buffer, const char* reference, std::int32_t width);
std::int32_t MemoWrite(TqFile* memo, const char* text, char* reference, std::int32_t width);

}  // namespace tq::drv::qxb
