#include "shell/designer_clients.h"

#include "menudesign/ui/menu_designer_view.h"

namespace tq::shell {

HWND CreateDesignerClient(ChildKind kind, HWND parent, const std::string& file,
                          const DesignerContext& context) {
  switch (kind) {
    case ChildKind::MenuDesigner:
      return tq::ui::CreateMenuDesignerClient(parent, file, context);
    case ChildKind::WindowDesigner:
    case ChildKind::DataFileDesigner:
    case ChildKind::Desktop:
      break;
  }
  return nullptr;
}

}  // namespace tq::shell
