#pragma once
// The text helpers of the generated code's interface (declared for it in
// generic.hpp and Combo.Hpp), in plain types for the library's own use.

char* Q_Strdup(const char* lpszText);
char** CopyStringArray(char** lplpszList, int n);
void expandpic(char* lpszBuffer, const char* lpszPicture);
int ParseCrossRef(const char* lpszSelection, int* lpiFile, char* lpszField, int iSize);

namespace tqkit {
// Whether expandpic was given a picture that does not expand (and so wrote
// nothing into a buffer that may have no room at all).
bool BadPicture(const char* buffer);
void ForgetPicture(const char* buffer);
}  // namespace tqkit
