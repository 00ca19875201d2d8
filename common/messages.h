#pragma once
// Message boxes whose text is a numbered string, formatted with printf rules.
// The caption is "Tarquil For Windows!"; a box without owner is task-modal.
#include <cstdint>
#include <string>

#include "common/ui.h"

namespace tq {

extern const char kAppCaption[];   // "Tarquil For Windows!"

// The string with number n (at most 99 characters) formatted with the
// arguments; formatting buffers hold 300 characters.
std::string FormatString(int n, ...);

void MessagePlain(int n, Owner owner = 0);
void MessageError(int n, Owner owner = 0);
void MessageWarning(int n, Owner owner = 0);
void MessageWarning(int n, const char* arg, Owner owner = 0);
void MessageWarning(int n, std::int32_t arg, Owner owner = 0);
void MessageWarning2(int n, const char* arg1, const char* arg2, Owner owner = 0);
void MessageWarning2(int n, const char* arg1, std::int32_t arg2, Owner owner = 0);
void MessageInformation(int n, const char* arg, Owner owner = 0);
void MessageInformation(int n, std::int32_t arg, Owner owner = 0);
int MessageQuestion(int n, Owner owner = 0);                           // kYes / kNo
int MessageQuestion(int n, const char* arg, Owner owner = 0);
int MessageQuestionCancel(int n, const char* arg, Owner owner = 0);    // kYes / kNo / kCancel
int MessageWarningCancel(int n, Owner owner = 0);
// The MS-DOS error text with the error's own number (1 to 88; others give 88).
void MessageSystemError(int code, Owner owner = 0);
// Error of a data-access driver: system-modal, caption the operation, text
// "%s - %s" (operation, error text).
void MessageDriverError(const char* operation, const char* error_text);

// After starting a program: `result_plus_6000` is the start result plus 6000.
// Results of 32 and above show nothing; otherwise the first word of the
// command (at most 20 characters) and " -- " go into string 6000 + result.
void MessageStartFailure(unsigned result_plus_6000, const std::string& command);

// The assertion box: a beep, then "at line %u in file %s: \"%s\"" with the
// caption "ASSERTION FAILURE"; Cancel ends the program with exit code 255.
void AssertionBox(const char* condition, const char* file, unsigned line);

}  // namespace tq

#define TQ_ASSERT(cond) \
  ((cond) ? (void)0 : ::tq::AssertionBox(#cond, __FILE__, __LINE__))
