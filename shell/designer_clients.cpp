#include "shell/designer_clients.h"

namespace tq::shell {

HWND CreateDesignerClient(ChildKind kind, HWND parent, const std::string& file,
                          const DesignerContext& context) {
  (void)parent;
  (void)file;
  (void)context;
  switch (kind) {
    case ChildKind::DataFileDesigner:
    case ChildKind::WindowDesigner:
    case ChildKind::MenuDesigner:
    case ChildKind::Desktop:
      break;
  }
  return nullptr;
}

}  // namespace tq::shell
