#pragma once
// The native memo file: 64-byte blocks. Block 0 is the header ("TQC3MEMO",
// version, block size, next free block, CRC-32 of the header); a memo starts
// at its block with the tag "TQM1", its length and the CRC-32 of its text,
// then the text. Changed memos go to the end.
#include "drivers/common/memo_blocks.h"

namespace tq::drv::tqc3 {

extern const MemoFormat kMemoFormat;

}  // namespace tq::drv::tqc3
