/*
 * Hands file copies to the platform layer, with the block size as the only difference between the
 * two plain ones, and fetches a project's default files under their bare names.
 */
#include "common/filecopy.h"

#include "common/paths.h"
#include "common/ui.h"
#include "platform/fs.h"

namespace tq {

const char kDefaultIconFile[] = "Default.ico";
const char kDefaultMenuFile[] = "Default.tqm";

bool CopyFileOnto(const std::string& from, const std::string& to) {
  return platform::CopyFileBytes(from, to, 2048);
}

bool CopyFileOntoSmallBlocks(const std::string& from, const std::string& to) {
  return platform::CopyFileBytes(from, to, 130);
}

ExpansionResult CopyWithExpansion(const std::string& source_dir) {
  UI().WaitCursor(true);
  ExpansionResult r;
  // Each result is kept separately, so a failed icon copy does not stop the menu copy.
  r.icon = platform::ExpandCopy(ResolveInDirectory(kDefaultIconFile, source_dir), kDefaultIconFile);
  r.menu = platform::ExpandCopy(ResolveInDirectory(kDefaultMenuFile, source_dir), kDefaultMenuFile);
  UI().WaitCursor(false);
  return r;
}

}  // namespace tq
