/*
 * Sends the library's messages and questions to one installed notifier, or answers them itself
 * when none is set. RouteDataAccessMessages plugs an adapter into the data-access layer, so that
 * its messages reach the same Show once their kinds are mapped and the layer's fixed caption is
 * replaced. The notifier and the caption are plain globals shared by all callers.
 */
#include "notify.h"

#include <cstdio>

#include "common/messages.h"
#include "common/ui.h"
#include "dataaccess/strings_dataaccess.h"

namespace tqkit {

namespace {

Notifier* g_notifier = nullptr;
std::string g_caption = "Application";

class DataAccessMessages : public tq::ConsoleUI {
 public:
  int Show(const tq::MessageRequest& m) override {
    // Kinds without a case below are shown as Information.
    Box kind = Box::Information;
    switch (m.kind) {
      case tq::BoxKind::Error:
      case tq::BoxKind::SystemError:
      case tq::BoxKind::SystemWarning:
      case tq::BoxKind::Assertion: kind = Box::Error; break;
      case tq::BoxKind::Warning: kind = Box::Warning; break;
      case tq::BoxKind::Question: kind = Box::Question; break;
      case tq::BoxKind::QuestionCancel:
      case tq::BoxKind::WarningCancel: kind = Box::QuestionCancel; break;
      default: break;
    }
    // The layer's fixed caption is Tarquil's: the application shows its own.
    const bool own = m.caption.empty() || m.caption == tq::kAppCaption;
    // The tqkit:: prefix is needed: inside the class a plain Show finds the member, which takes
    // other arguments.
    return tqkit::Show(kind, own ? AppCaption() : m.caption, m.text);
  }
};

}  // namespace

void RouteDataAccessMessages() {
  // Static, because SetUI is given its address and the object must outlive this call.
  static DataAccessMessages messages;
  tq::SetUI(&messages);
}

int Show(Box kind, const std::string& caption, const std::string& text) {
  if (g_notifier) return g_notifier->Show(kind, caption, text);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return kind == Box::Question || kind == Box::QuestionCancel ? kReplyYes : kReplyOk;
}

bool Input(const std::string& title, const std::string& prompt, std::string& text, bool password) {
  return g_notifier && g_notifier->Input(title, prompt, text, password);
}

bool FileName(bool save, const std::string& title, std::string& name) {
  return g_notifier && g_notifier->FileName(save, title, name);
}

void SetNotifier(Notifier* notifier) { g_notifier = notifier; }

void SetAppCaption(const std::string& caption) { g_caption = caption; }
const std::string& AppCaption() { return g_caption; }

void ShowDriverError(const std::string& operation, int code) {
  Show(Box::Error, operation, operation + " - " + tq::ErrorText(code));
}

}  // namespace tqkit
