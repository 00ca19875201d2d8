// Message boxes of the data file definitions: the fixed caption, the text a
// numbered string formatted with one argument.
#include "datafile/strings_datafile.h"

#include "common/messages.h"

namespace tq {

void DatafileWarning(int n, Owner owner) { MessageWarning(n, owner); }

void DatafileWarning(int n, const char* arg, Owner owner) { MessageWarning(n, arg, owner); }

void DatafileWarning(int n, std::int32_t arg, Owner owner) { MessageWarning(n, arg, owner); }

void DatafileInformation(int n, const char* arg, Owner owner) { MessageInformation(n, arg, owner); }

}  // namespace tq
