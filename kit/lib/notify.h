#pragma once
// Messages of the run-time library to the user. The Windows program shows
// them in message boxes; tests install a recorder.
#include <string>

namespace tqkit {

enum class Box { Error, Warning, Information, Question, QuestionCancel };

// Answers use the Windows button numbers.
enum Reply : int { kReplyOk = 1, kReplyCancel = 2, kReplyYes = 6, kReplyNo = 7 };

class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual int Show(Box kind, const std::string& caption, const std::string& text) = 0;
  // One line of text asked for; false on Cancel.
  virtual bool Input(const std::string& title, const std::string& prompt, std::string& text,
                     bool password) = 0;
  // A file to write (save) or read; false on Cancel.
  virtual bool FileName(bool save, const std::string& title, std::string& name) = 0;
};

// Through the installed notifier; without one, to stderr, answering Yes to
// questions and OK to the rest, cancelling inputs.
int Show(Box kind, const std::string& caption, const std::string& text);
bool Input(const std::string& title, const std::string& prompt, std::string& text, bool password);
bool FileName(bool save, const std::string& title, std::string& name);
// `notifier` is not owned; nullptr removes it.
void SetNotifier(Notifier* notifier);

// Messages of the data-access layer the library stands on (a driver that
// lacks an entry point, ...) shown as the library's own, through Show; the
// rest of that layer's user interface is the console one (no dialogs, no
// meters shown). Installed once by the Windows program.
void RouteDataAccessMessages();

// The caption of the library's own messages: the application's name.
void SetAppCaption(const std::string& caption);
const std::string& AppCaption();

// A failed driver or file operation: "%s - %s" with the operation and the
// text of the code (the program's string table, as Tarquil shows it), the
// operation as caption.
void ShowDriverError(const std::string& operation, int code);

}  // namespace tqkit
