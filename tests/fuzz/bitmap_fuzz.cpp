// Fuzz target: the bitmap file reader on arbitrary bytes. A bitmap that was
// read is consistent: its block holds the header, the colours and the bits
// it claims, and its size is that of the header.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bitmap.h"
#include "common/ui.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tq::ScriptedUI ui;   // records the messages instead of showing them
  static const std::string name = tq::fuzz::FuzzPath("FUZZ.BMP");
  tq::fuzz::WriteBytes(name, data, size);
  const std::unique_ptr<tq::DibBitmap> bitmap = tq::ReadBitmapFile(name);
  const tq::BitmapSize shown = tq::SizeOfBitmap(bitmap.get());
  if (!bitmap) {
    tq::fuzz::Require(shown.width == 20 && shown.height == 20);
    return 0;
  }
  tq::fuzz::Require(bitmap->BlockSize() >= tq::kDibHeaderSize + 4 * bitmap->ColourCount());
  tq::fuzz::Require(bitmap->Bits() + bitmap->BitsSize() == bitmap->Block() + bitmap->BlockSize());
  tq::fuzz::Require(bitmap->Info().size_image != 0);
  tq::fuzz::Require(shown.width == bitmap->Width() && shown.height == bitmap->Height());
  return 0;
}
