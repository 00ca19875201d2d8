// The console and scripted user interfaces, and the slot that holds the one
// in force.
#include "common/ui.h"

#include <cstdio>
#include <utility>

namespace tq {
namespace {

ConsoleUI& Console() {
  // Built on first use, so code that runs while other static objects are being set up can already
  // show a box.
  static ConsoleUI console;
  return console;
}

// Null means that the console is in force. The pointer does not own its object, so an interface
// must be taken out of this slot before it is destroyed.
UserInterface* g_installed = nullptr;

// The button a box answers when nobody presses one: Yes where the box asks,
// OK everywhere else (an assertion goes on).
int DefaultAnswer(BoxKind kind) {
  switch (kind) {
    case BoxKind::Question:
    case BoxKind::QuestionCancel:
    case BoxKind::WarningCancel:
      return kYes;
    default:
      return kOk;
  }
}

// A meter that only counts. `stop_at` (when not negative) is the step from
// which it reports a cancel; `taken` (when given) follows the position.
class CountingMeter : public Meter {
 public:
  CountingMeter(long stop_at, long* taken, Owner window = 0)
      : stop_at_(stop_at), taken_(taken), window_(window) {}
  bool Step() override {
    ++position_;
    // Written on every step, so the variable must outlive the meter; ScriptedUI passes one of its
    // own members.
    if (taken_) *taken_ = position_;
    // The step is counted before the test: with a limit of 3 the third Step is the first to answer
    // true, and limits 0 and 1 both cancel on the first. Once set, the cancel stays.
    if (stop_at_ >= 0 && position_ >= stop_at_) cancelled_ = true;
    return cancelled_;
  }
  void Cancel() override { cancelled_ = true; }
  bool Cancelled() const override { return cancelled_; }
  long Position() const override { return position_; }
  Owner Window() const override { return window_; }

 private:
  long stop_at_;
  long* taken_;
  Owner window_;
  long position_ = 0;
  bool cancelled_ = false;
};

template <class T>
bool TakeFront(std::vector<T>& queue, T& out) {
  // An empty queue leaves `out` as it was, so callers can tell "no answer prepared" from an
  // answer.
  if (queue.empty()) return false;
  out = std::move(queue.front());
  queue.erase(queue.begin());
  return true;
}

}  // namespace

UserInterface& UI() { return g_installed ? *g_installed : Console(); }

void SetUI(UserInterface* ui) { g_installed = ui; }

// ---- ConsoleUI ----

int ConsoleUI::Show(const MessageRequest& m) {
  std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
  std::fflush(stderr);
  // No key is read, so a run without a user does not wait here.
  return DefaultAnswer(m.kind);
}

// Answers as a cancelled dialog does and leaves the name alone.
bool ConsoleUI::FileDialog(const FileDialogRequest&, std::string&) { return false; }

bool ConsoleUI::Input(Owner, const std::string&, const std::string&, std::string&, std::size_t) {
  return false;
}

void ConsoleUI::Beep() {}

std::unique_ptr<Meter> ConsoleUI::OpenMeter(Owner, long, const std::string&, int) {
  // With -1 no step triggers a cancel; only a call of Cancel stops this meter.
  return std::make_unique<CountingMeter>(-1, nullptr);
}

// ---- ScriptedUI ----

ScriptedUI::ScriptedUI() : previous_(g_installed) { SetUI(this); }

ScriptedUI::~ScriptedUI() {
  // An interface installed later and still in force is left in place.
  if (g_installed == this) SetUI(previous_);
}

int ScriptedUI::Show(const MessageRequest& m) {
  int answer = 0;
  // A prepared answer is returned as it is, without a check that the box has such a button. The
  // record below holds the answer given, default or not.
  if (!TakeFront(answers, answer)) answer = DefaultAnswer(m.kind);
  messages.push_back({m, answer});
  return answer;
}

bool ScriptedUI::FileDialog(const FileDialogRequest& r, std::string& name) {
  file_dialogs.push_back(r);
  std::string answer;
  // A used-up queue and an empty answer both count as cancel, and the name stays unchanged. The
  // request is recorded in either case.
  if (!TakeFront(file_answers, answer) || answer.empty()) return false;
  name = answer;
  return true;
}

bool ScriptedUI::Input(Owner, const std::string&, const std::string& prompt, std::string& text,
                       std::size_t max_len) {
  inputs_asked.push_back(prompt);
  std::string answer;
  // The single character 0x18 stands for a cancel, because an empty answer is valid input here,
  // unlike in FileDialog.
  if (!TakeFront(input_answers, answer) || answer == "\x18") return false;
  // The edit field takes no more than max_len characters.
  text = answer.substr(0, max_len);
  return true;
}

void ScriptedUI::Beep() { ++beeps; }

std::unique_ptr<Meter> ScriptedUI::OpenMeter(Owner, long steps, const std::string& caption, int) {
  meter_captions.push_back(caption);
  meter_steps_total = steps;
  // The new meter counts into this member, so the number of the meter before it is lost at this
  // point.
  meter_steps_taken = 0;
  return std::make_unique<CountingMeter>(cancel_meter_at, &meter_steps_taken, meter_window);
}

// UI() is asked before SetUI runs, so inner_ is the interface in force until now, the console
// included, and not this object.
BoxOwnerScope::BoxOwnerScope(Owner owner) : owner_(owner), inner_(&UI()) { SetUI(this); }

// Restored without a test, so nested scopes must end in reverse order, as local objects do.
BoxOwnerScope::~BoxOwnerScope() { SetUI(inner_); }

int BoxOwnerScope::Show(const MessageRequest& m) {
  // An owner the caller chose is kept, and a SystemError box passes through without one being
  // added.
  if (m.owner || m.kind == BoxKind::SystemError) return inner_->Show(m);
  MessageRequest owned = m;
  owned.owner = owner_;
  return inner_->Show(owned);
}

bool BoxOwnerScope::FileDialog(const FileDialogRequest& r, std::string& name) {
  FileDialogRequest owned = r;
  owned.owner = Own(r.owner);
  return inner_->FileDialog(owned, name);
}

bool BoxOwnerScope::Input(Owner owner, const std::string& title, const std::string& prompt,
                          std::string& text, std::size_t max_len) {
  return inner_->Input(Own(owner), title, prompt, text, max_len);
}

void BoxOwnerScope::Beep() { inner_->Beep(); }

std::unique_ptr<Meter> BoxOwnerScope::OpenMeter(Owner owner, long steps, const std::string& caption,
                                                int kind) {
  return inner_->OpenMeter(Own(owner), steps, caption, kind);
}

void BoxOwnerScope::WaitCursor(bool on) { inner_->WaitCursor(on); }

std::vector<int> ScriptedUI::Numbers() const {
  std::vector<int> numbers;
  numbers.reserve(messages.size());
  for (const Shown& s : messages) numbers.push_back(s.message.string_number);
  return numbers;
}

const MessageRequest* ScriptedUI::Last() const {
  // Points into the messages vector, whose storage the next Show may move; use the result before
  // then.
  return messages.empty() ? nullptr : &messages.back().message;
}

}  // namespace tq
