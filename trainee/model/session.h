// One session of the exercise window without a window: the question number
// and the counts of the session, the fresh start after 1,000 questions, the
// walk through a teacher's test record by record, the run's per-module
// counters and flag of unsaved progress that each judged answer moves, and
// the answer state (waiting, wrong or right answer shown, worked solution
// shown) with the controls each state shows. Standard C++ only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/testfile.h"
#include "trainee/model/exercise.h"
#include "trainee/model/modulekind.h"

namespace trainee {

// The run's counts of judged answers per module, indexed by module number:
// cumulative for the whole run, cleared by the progress window and when
// another student logs on.
struct ModuleCounters {
  std::vector<std::int16_t> modcorrect, modincorrect, modpassed;
};

// What the exercise window is doing with its question.
enum class AnswerState {
  NotStarted,     // the module's introduction, before Start
  Waiting,        // the question waits for an answer
  WrongShown,     // a wrong answer's message and its prompt are up
  RightShown,     // "Correct" is shown and the button reads "&Next"
  SolutionShown,  // the worked solution covers the question and the answer box
};

// The exercise window's answering controls as an answer state shows them.
struct AnswerControls {
  bool start = true, startenabled = true;
  std::string startcaption = "&Start";
  bool quit = true;
  bool showme = false, showmeenabled = false;
  std::string showmecaption = "&Show Me";
  bool answerbox = false, answerboxenabled = true;
  bool accept = false;             // the flow rate's Accept
  bool yesno = false, ok = false;  // the prompts after a wrong answer
  bool incorrect = false, correct = false, solution = false;
  bool status = false;
  bool operator==(const AnswerControls&) const = default;
};

class Session {
 public:
  std::int16_t questno = 0;    // the question shown, from 1; 0 before Start
  std::int16_t testcount = 0;  // question records of the test; 0 in a built-in module
  std::int16_t testrec = 0;    // question records of the test read so far
  // The test file could not be read when it was opened: Start reads it
  // again before the first question.
  bool testunread = false;
  std::int16_t ncorrect = 0, nincorrect = 0, npassed = 0;

  AnswerState answerstate = AnswerState::NotStarted;
  // The wrong answer's prompt asks whether to see the worked solution
  // (Yes and No) rather than only telling the right answer (OK).
  bool offerssolution = false;
  // The solution shown was asked for after a wrong answer.
  bool afterwrong = false;

  // No question yet and nothing counted: the window opens, or ends.
  void clear();
  // Opens a teacher's test: returns its header and counts the question
  // records after it. Throws FileError when the file cannot be read, and
  // then leaves the test without questions and marked unread.
  core::testrecord opentest(const std::string& file);
  // Moves on to the next question number. False when a test is over (the
  // question after its last). After the 1,000th question the window counts
  // from 1 again with the session's counts cleared; the run's stay.
  bool nextquestion(bool test);
  // The next complete question of the test, read record by record from the
  // one after the last read (the file's length is taken afresh: a teacher
  // may have added or removed questions); blank and incomplete records are
  // skipped. Nothing when the file holds no further complete question: the
  // test is over. Throws FileError when a read fails; testrec then counts
  // only the records read before the failure, so that trying again reads
  // the failed one again.
  std::optional<core::testrecord> nexttestquestion(const std::string& file);
  // Counts a judged answer: the session's counter, the module's, and the
  // flag of unsaved progress. Counts stop at the largest 16-bit value rather
  // than turn negative.
  void count(Verdict verdict, int modnum, ModuleCounters& run, bool& progdirty);
  // The counts the status panel shows; the caller says what the site
  // options leave to be shown.
  StatusCounts status(bool test) const;

  // The answer state's transitions. A judged answer that is shown: a right
  // one shows "Correct", a wrong one its message and prompt. One that is
  // not (a pass, or an answer judged without feedback) leaves the question
  // waiting: the next one follows.
  void judged(Verdict verdict, bool feedback, bool offersolution);
  // The next question waits: Start, Next after a right answer, No or OK
  // after a wrong one.
  void goon();
  // Show Me while the question waits, or Yes after a wrong answer. False
  // in any other state: nothing changes.
  bool showsolution();
  // OK under the solution: the question waits again. True when the
  // solution followed a wrong answer and the next question comes; false
  // when the answer box, as the student left it, is judged now.
  bool putsolutionaway();

  bool started() const { return answerstate != AnswerState::NotStarted; }
  // The state by number: 0 a question waits, 1 a wrong answer (its prompt,
  // or the solution asked for after it), 2 a right answer.
  int ansstate() const;
  // The burette drips at the question's rate: after an answer, and while
  // the solution is shown.
  bool ivrun() const;
  // The answer box takes the calculator's result only while it waits for
  // an answer: never while the solution covers it, nor in a module that
  // answers with the scroll bar.
  bool calculatorfills(ModuleKind kind) const;
  // Enter in the answer box answers, except while the solution covers it.
  bool entertakes() const { return answerstate != AnswerState::SolutionShown; }
  // The controls the state shows. hassolution: the question has a worked
  // solution; showmeoff: the site keeps worked solutions from being shown.
  AnswerControls controls(ModuleKind kind, bool hassolution, bool showmeoff) const;
};

// What the student is told when a file of the module cannot be read: which
// file and why, then the way on: the question whether to try again (No
// leaves the module), or, in place of a test's introduction, the buttons
// that try again and leave.
inline constexpr const char* TRYAGAIN = " Would you like to try again? No leaves this module.";
inline constexpr const char* STARTAGAIN =
    " Click the \"Start\" button below to try again, or \"Quit\" to leave this module.";
std::string readfailure(const std::string& file, const core::FileError& e, const char* wayon = TRYAGAIN);

}  // namespace trainee
