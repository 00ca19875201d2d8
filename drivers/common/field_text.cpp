/*
 * Converts single field values in place between the blank-padded bytes of a record and the
 * NUL-terminated text a program handles, and turns memo block numbers into text and back. The two
 * field conversions switch on the field type and lean on small helpers that fill, test and pick
 * digits. Both end by writing a NUL at value[width], so their buffer needs width + 1 bytes. The
 * memo functions touch at most width bytes and add no NUL.
 */
#include "drivers/common/field_text.h"

#include <cstring>

#include "dataaccess/driver_abi.h"

namespace tq::drv {

namespace {

void Fill(char* v, std::int32_t from, std::int32_t to, char c) {
  for (std::int32_t i = from; i < to; ++i) v[i] = c;
}

bool AllAre(const char* v, std::int32_t width, char c) {
  for (std::int32_t i = 0; i < width; ++i)
    if (v[i] != c) return false;
  return width > 0;
}

char LogicalOf(char c) {
  switch (c) {
    case 'T': case 't': case 'Y': case 'y': return 'T';
    case 'F': case 'f': case 'N': case 'n': return 'F';
    default: return ' ';
  }
}

std::int32_t Length(const char* v, std::int32_t width) {
  std::int32_t n = 0;
  while (n < width && v[n] != '\0') ++n;
  return n;
}

// Keeps only the digits of the value; writes them as the whole value when
// there are exactly `want` (or `alt`, padded with zeros), else blanks. All
// zeros are blanks too when `zero_is_empty` (a date, not a time).
void Digits(char* v, std::int32_t width, std::int32_t want, std::int32_t alt, bool zero_is_empty) {
  char digits[64];
  std::int32_t n = 0;
  std::int32_t len = Length(v, width);
  // The bound keeps digits inside its array; a value with that many digits cannot match `want` and
  // ends up blank.
  for (std::int32_t i = 0; i < len && n < 63; ++i)
    if (v[i] >= '0' && v[i] <= '9') digits[n++] = v[i];
  // A time passes want 6 and alt 4, so "12:30" yields 1230 and becomes 123000. A date passes alt 0
  // and is not padded.
  if (n == alt && alt > 0) {
    while (n < want) digits[n++] = '0';
  }
  // Starts true only for a date, so 00000000 is blanked while the time 000000 stays as midnight.
  bool zero = zero_is_empty;
  for (std::int32_t i = 0; i < n; ++i) zero = zero && digits[i] == '0';
  // The digits must also fill the field exactly, since the copy leaves no room for padding.
  if (n == want && want == width && !zero) {
    std::memcpy(v, digits, static_cast<std::size_t>(n));
  } else {
    Fill(v, 0, width, ' ');
  }
}

}  // namespace

std::int32_t FieldToProgram(char* value, std::int32_t width, std::int32_t type) {
  if (!value || width <= 0) return TQ_ERR_BAD_POINTER;
  // A NUL inside the field would end the program's string early, so it becomes a blank before the
  // type is looked at.
  for (std::int32_t i = 0; i < width; ++i)
    if (value[i] == '\0') value[i] = ' ';
  switch (type) {
    case TQ_FT_NUMERIC:
      // A numeric field full of asterisks spells no number; the program gets blanks for it.
      if (AllAre(value, width, '*')) Fill(value, 0, width, ' ');
      break;
    case TQ_FT_LOGICAL:
      value[0] = LogicalOf(value[0]);
      Fill(value, 1, width, ' ');
      break;
    case TQ_FT_DATE:
      if (AllAre(value, width, '0')) Fill(value, 0, width, ' ');
      break;
    default:
      break;
  }
  value[width] = '\0';
  return TQ_OK;
}

std::int32_t FieldToStored(char* value, std::int32_t width, std::int32_t type) {
  if (!value || width <= 0) return TQ_ERR_BAD_POINTER;
  // Bytes after the first NUL are leftovers of the buffer and must not reach the record.
  std::int32_t len = Length(value, width);
  switch (type) {
    case TQ_FT_NUMERIC:
    case TQ_FT_MEMO: {
      // Trims blanks on both sides, then moves the rest to the right edge: "12.5 " in width 6 has
      // n = 4, lands at offset 2 and becomes "  12.5".
      std::int32_t b = 0, e = len;
      while (b < e && value[b] == ' ') ++b;
      while (e > b && value[e - 1] == ' ') --e;
      std::int32_t n = e - b;
      // Source and target may overlap, hence memmove. The blanks go in afterwards, because filling
      // first could wipe text not yet moved.
      std::memmove(value + (width - n), value + b, static_cast<std::size_t>(n));
      Fill(value, 0, width - n, ' ');
      break;
    }
    case TQ_FT_LOGICAL: {
      char c = ' ';
      // The first character that is not blank decides, so " yes" is stored as T; one that
      // LogicalOf does not know gives a blank.
      for (std::int32_t i = 0; i < len; ++i)
        if (value[i] != ' ') {
          c = LogicalOf(value[i]);
          break;
        }
      value[0] = c;
      Fill(value, 1, width, ' ');
      break;
    }
    case TQ_FT_DATE:
      Digits(value, width, 8, 0, true);
      break;
    case TQ_FT_TIME:
      Digits(value, width, 6, 4, false);
      break;
    default:
      Fill(value, len, width, ' ');
      break;
  }
  value[width] = '\0';
  return TQ_OK;
}

}  // namespace tq::drv

namespace tq::drv {

bool ParseMemoReference(const char* reference, std::int32_t width, std::uint32_t& block) {
  block = 0;
  std::int32_t i = 0;
  while (i < width && (reference[i] == ' ' || reference[i] == '\0')) ++i;
  std::uint64_t value = 0;
  std::int32_t digits = 0;
  while (i < width && reference[i] >= '0' && reference[i] <= '9') {
    value = value * 10 + static_cast<std::uint64_t>(reference[i] - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the digit string
    // is.
    if (value > 0xFFFFFFFFull) return false;
    ++i;
    ++digits;
  }
  while (i < width && (reference[i] == ' ' || reference[i] == '\0')) ++i;
  // A letter, a sign or a second number stops the scans early and refuses the reference, with
  // block still 0.
  if (i != width) return false;
  block = static_cast<std::uint32_t>(value);
  return true;
}

bool FormatMemoReference(std::uint32_t block, char* reference, std::int32_t width) {
  char digits[16];
  std::int32_t n = 0;
  // Runs at least once, so block 0 gives the digit 0. Digits come out lowest first and are placed
  // from the right edge: 305 is collected as 5, 0, 3.
  do {
    digits[n++] = static_cast<char>('0' + block % 10);
    block /= 10;
  } while (block != 0);
  // Tested before the first write, so a number that is too long leaves reference untouched.
  if (n > width) return false;
  for (std::int32_t i = 0; i < width - n; ++i) reference[i] = ' ';
  for (std::int32_t i = 0; i < n; ++i) reference[width - 1 - i] = digits[i];
  return true;
}

}  // namespace tq::drv
