/*
 * Picks the factory that makes a designer's client window from the child kind, and hands its
 * result straight back. The window designer's factory is given no context, unlike the other two.
 */
#include "shell/designer_clients.h"

#include "datadesign/ui/designer_views.h"
#include "menudesign/ui/menu_designer_view.h"
#include "windowdesign/ui/window_designer_view.h"

namespace tq::shell {

HWND CreateDesignerClient(ChildKind kind, HWND parent, const std::string& file,
                          const DesignerContext& context) {
  (void)parent;
  (void)file;
  (void)context;
  switch (kind) {
    case ChildKind::MenuDesigner:
      return tq::ui::CreateMenuDesignerClient(parent, file, context);
    case ChildKind::WindowDesigner:
      return tq::ui::CreateWindowDesignerClient(parent, file);
    case ChildKind::DataFileDesigner:
      return tq::ui::CreateDataFileDesignerClient(parent, file, context);
    // The desktop has no designer client, so it ends in the null below.
    case ChildKind::Desktop:
      break;
  }
  return nullptr;
}

}  // namespace tq::shell
