#include "notify.h"

#include <cstdio>

#include "common/ui.h"
#include "dataaccess/driver_abi.h"

namespace tqkit {

namespace {

Notifier* g_notifier = nullptr;
std::string g_caption = "Application";

class DataAccessMessages : public tq::ConsoleUI {
 public:
  int Show(const tq::MessageRequest& m) override {
    Box kind = Box::Information;
    switch (m.kind) {
      case tq::BoxKind::Error:
      case tq::BoxKind::SystemError:
      case tq::BoxKind::Assertion: kind = Box::Error; break;
      case tq::BoxKind::Warning: kind = Box::Warning; break;
      case tq::BoxKind::Question: kind = Box::Question; break;
      case tq::BoxKind::QuestionCancel:
      case tq::BoxKind::WarningCancel: kind = Box::QuestionCancel; break;
      default: break;
    }
    return tqkit::Show(kind, m.caption.empty() ? AppCaption() : m.caption, m.text);
  }
};

}  // namespace

void RouteDataAccessMessages() {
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

std::string ErrorText(int code) {
  switch (code) {
    case 2: return "File Not Found";
    case 3: return "Path Not Found";
    case 5: return "Access Denied";
    case 11: return "Invalid Format";
    case 13: return "Invalid Data";
    case 17: return "Wrong DLL Version";
    case 23: return "Data Error (Cyclic Redundancy Check)";
    case 29: return "Write Fault";
    case 30: return "Read Fault";
    case TQ_ERR_BAD_POINTER: return "Bad Pointer";
    case TQ_ERR_BAD_MEMO_POINTER: return "Bad Memo Pointer";
    case TQ_ERR_MEMO_TOO_SHORT: return "Memo Too Short(File Corrupt)";
    case TQ_ERR_BAD_MEMO_FORMAT: return "Bad Memo File Format";
    case TQ_ERR_NOT_ENOUGH_MEMORY: return "Not Enough Memory";
    case TQ_ERR_INDEX_NOT_FOUND: return "File Not Found";
    case TQ_ERR_INDEX_PATH: return "Path Not Found";
    case TQ_LOAD_ERROR_BASE + TQ_ERR_WRONG_VERSION: return "Wrong DLL Version";
    case TQ_ERR_INDEX_READ: return "Error Reading Index";
    case TQ_ERR_INDEX_VERSION: return "Wrong Index Version";
    case TQ_ERR_UNLOCK: return "Unable To Unlock File\r\n Please Terminate Application";
    case TQ_ERR_LOCKED: return "File is Locked by Another User\r\n Please Try Again";
    case TQ_ERR_UNIQUE: return "Cannot Save. Unique Field Exists";
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "Error %d", code);
      return text;
    }
  }
}

void ShowDriverError(const std::string& operation, int code) {
  Show(Box::Error, operation, operation + " - " + ErrorText(code));
}

}  // namespace tqkit
