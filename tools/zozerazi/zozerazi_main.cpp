// ZozErazi COPY NEW: carries every record of COPY that is not deleted into
// NEW, a data file just re-created with another structure. The drivers come
// from the registry in the settings file; messages go to stderr. Beside the
// files of a multi-user application it takes the application's lock files
// too.
#include "dataaccess/maintenance_import.h"

int main(int argc, char** argv) {
  tq::DataFile::RespectApplicationLocks(true);
  return tq::RunImportProgram(argc, argv);
}
