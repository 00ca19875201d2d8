#pragma once
// dBASE III PLUS memo files: 512-byte blocks, block 0 the header (next free
// block at byte 0, 0x03 at byte 16), each memo from the start of its block
// up to 0x1A 0x1A. Changed memos go to the end; old blocks are not reused.
#include <cstdint>

#include "drivers/common/memo_blocks.h"

namespace tq::drv::qxb {

constexpr std::uint32_t kMemoBlock = 512;

extern const MemoFormat kDbtFormat;

}  // namespace tq::drv::qxb
