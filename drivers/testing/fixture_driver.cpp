// A library for the loader's tests: only the first two file entry points,
// and a version entry when TQ_FIXTURE_VERSION is defined.
#include <cstring>

#include "drivers/common/export.h"

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetFileCaps(FileCaps* caps) {
  if (!caps) return TQ_ERR_BAD_POINTER;
  std::memset(caps, 0, sizeof *caps);
  std::memcpy(caps->format_name, "FIXTURE", 7);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetNumberofRecords(TqFile* /*file*/, int32_t* count) {
  if (!count) return TQ_ERR_BAD_POINTER;
  *count = 0;
  return TQ_OK;
}

#ifdef TQ_FIXTURE_VERSION
TQ_DRIVER_EXPORT uint32_t TQ_DRIVER_CALL TqDriverVersion(void) { return TQ_FIXTURE_VERSION; }
#endif
