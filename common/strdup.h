#pragma once
// String duplicate: a new copy of a text that its owner frees.
#include <memory>

namespace tq {

// A new copy of `text`; no text, or no memory for the copy, gives none.
std::unique_ptr<char[]> DuplicateString(const char* text);

}  // namespace tq
