/*
 * Fills a capability record from a format's own values and from constants that are the same for
 * each format. A null record is the one error it reports.
 */
#include "drivers/common/driver_format.h"

#include <cstring>

namespace tq::drv {

std::int32_t GetFileCapsOf(const FormatCaps& format, FileCaps* caps) {
  if (!caps) return TQ_ERR_BAD_POINTER;
  // The zeroed record supplies the terminators: strncpy adds none when a name fills the size - 1
  // bytes it may copy, so a longer name is cut but still ends in zero.
  std::memset(caps, 0, sizeof *caps);
  std::strncpy(caps->format_name, format.format_name, sizeof caps->format_name - 1);
  std::strncpy(caps->default_extension, format.default_extension,
               sizeof caps->default_extension - 1);
  caps->max_fields = format.max_fields;
  caps->max_record_length = format.max_record_length;
  caps->max_name_length = format.max_name_length;
  caps->field_types =
      TQ_FT_CHAR | TQ_FT_NUMERIC | TQ_FT_LOGICAL | TQ_FT_DATE | TQ_FT_TIME | TQ_FT_MEMO;
  caps->max_decimals = format.max_decimals;
  caps->max_key_length = TQ_MAX_KEY_LENGTH;
  caps->key_kinds = 3;
  caps->max_numeric_width = format.max_numeric_width;
  caps->date_width = 8;
  caps->time_width = 6;
  caps->logical_width = 1;
  caps->max_char_width = format.max_char_width;
  caps->max_records = 0x7FFFFFFF;
  caps->memo_ref_width = format.memo_ref_width;
  caps->max_memo_length = TQ_MEMO_BUFFER_SIZE - 1;
  caps->flags = format.flags;
  return TQ_OK;
}

}  // namespace tq::drv
