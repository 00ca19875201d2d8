#pragma once
// What a program carries from one generation run to the next. The pop-up
// numbers of the menu run on: the first run of a program numbers its
// pop-ups from 1 after IDS_FRAME and each later run goes on from where the
// one before stopped. A date fixed for the file headers keeps output the
// same from one day to the next (tqgen --date, the tests).
#include <string>

namespace tq::gen {

struct GenerationSession {
  int next_popup = 1;        // the number the next pop-up gets after IDS_FRAME
  std::string header_date;   // MM/DD/YY for every header; empty: today
};

// The session of this program, which a run uses unless its options name
// another.
GenerationSession& ProgramSession();

}  // namespace tq::gen
