/*
 * Implements Session's counting, its walk through a teacher's test and its answer-state machine.
 * Each judged answer passes through count, which moves the session's counter and the module's
 * counter and marks progress unsaved. In a test, opentest must come first: testcount is what
 * nextquestion stops at, while nexttestquestion advances testrec from where opentest or clear left
 * it at 0. Apart from clear, only judged, goon, showsolution and putsolutionaway write
 * answerstate; ansstate, ivrun, calculatorfills and controls only read it.
 */
#include "trainee/model/session.h"

#include <algorithm>
#include <limits>

#include "core/drug.h"
#include "core/text.h"

namespace trainee {
namespace {

constexpr std::int16_t INT16MAX = std::numeric_limits<std::int16_t>::max();

// Saturates: at 32767 the count stays put instead of wrapping to -32768.
void bump(std::int16_t& n) {
  if (n < INT16MAX) ++n;
}

}  // namespace

void Session::clear() { *this = Session(); }

core::testrecord Session::opentest(const std::string& file) {
  testcount = 0;
  testrec = 0;
  // Set before the read, so that if readtestheader throws, these values stay as they are.
  testunread = true;
  const core::testhead head = core::readtestheader(file);
  // The file's count is long and is clamped, so a file with 40000 records gives testcount 32767.
  testcount = static_cast<std::int16_t>(std::min<long>(head.questions, INT16MAX));
  testunread = false;
  return head.header;
}

bool Session::nextquestion(bool test) {
  bump(questno);
  // With testcount 5, the bump after the fifth question makes questno 6 and the test ends; questno
  // is left at 6.
  if (test && questno == testcount + 1) return false;
  // The run's per-module counters are not touched here, only the session's.
  if (questno > 1000) {
    questno = 1;
    ncorrect = npassed = nincorrect = 0;
  }
  return true;
}

std::optional<core::testrecord> Session::nexttestquestion(const std::string& file) {
  const long records = core::readtestheader(file).questions;
  // The INT16MAX bound keeps testrec from overflowing.
  while (testrec < records && testrec < INT16MAX) {
    // Question records are read from file record 2 on, past the header.
    core::testrecord r = core::readtestrecord(file, testrec + 2L);
    // This counts skipped, incomplete records as well as returned ones.
    ++testrec;
    if (core::questioncomplete(r.question, r.answer)) return r;
  }
  return std::nullopt;
}

void Session::count(Verdict verdict, int modnum, ModuleCounters& run, bool& progdirty) {
  // Pass goes to npassed, Right to ncorrect, and any other verdict to nincorrect.
  std::int16_t& session = verdict == Verdict::Pass ? npassed : verdict == Verdict::Right ? ncorrect : nincorrect;
  bump(session);
  // A negative module number counts only for the session, but it still marks progress unsaved.
  if (modnum >= 0) {
    std::vector<std::int16_t>& module = verdict == Verdict::Pass    ? run.modpassed
                                        : verdict == Verdict::Right ? run.modcorrect
                                                                    : run.modincorrect;
    const auto n = static_cast<std::size_t>(modnum);
    // The vector grows with zeros as needed: module 8 in a vector of size 7 makes its size 9.
    if (module.size() <= n) module.resize(n + 1, 0);
    bump(module[n]);
  }
  progdirty = true;
}

void Session::judged(Verdict verdict, bool feedback, bool offersolution) {
  // Only a waiting question can be judged into a shown state.
  if (answerstate != AnswerState::Waiting || verdict == Verdict::Pass || !feedback) return;
  answerstate = verdict == Verdict::Right ? AnswerState::RightShown : AnswerState::WrongShown;
  offerssolution = offersolution;
}

void Session::goon() {
  // A shown solution stays up: only putsolutionaway takes it away.
  if (answerstate != AnswerState::SolutionShown) answerstate = AnswerState::Waiting;
}

bool Session::showsolution() {
  if (answerstate != AnswerState::Waiting && answerstate != AnswerState::WrongShown) return false;
  // Remembered so that putsolutionaway and ansstate can tell a solution after a wrong answer from
  // one asked for with Show Me.
  afterwrong = answerstate == AnswerState::WrongShown;
  answerstate = AnswerState::SolutionShown;
  return true;
}

bool Session::putsolutionaway() {
  if (answerstate != AnswerState::SolutionShown) return false;
  answerstate = AnswerState::Waiting;
  return afterwrong;
}

int Session::ansstate() const {
  switch (answerstate) {
    case AnswerState::WrongShown: return 1;
    case AnswerState::RightShown: return 2;
    case AnswerState::SolutionShown: return afterwrong ? 1 : 0;
    default: return 0;
  }
}

bool Session::ivrun() const {
  return answerstate == AnswerState::WrongShown || answerstate == AnswerState::RightShown ||
         answerstate == AnswerState::SolutionShown;
}

bool Session::calculatorfills(ModuleKind kind) const {
  return answerstate == AnswerState::Waiting && typesanswer(kind);
}

AnswerControls Session::controls(ModuleKind kind, bool hassolution, bool showmeoff) const {
  AnswerControls c;
  c.showmeenabled = !showmeoff;
  // Before Start the defaults stand: Start and Quit, with Show Me hidden.
  if (answerstate == AnswerState::NotStarted) return c;
  // In the flow-rate module "&Accept" stands beside the Start button and
  // takes Alt+A: Alt+N answers there.
  c.startcaption = kind == ModuleKind::SettingFlowRate ? "A&nswer" : "&Answer";
  c.status = true;
  c.showme = true;
  switch (answerstate) {
    case AnswerState::Waiting:
      c.showmeenabled = hassolution && !showmeoff;
      // Modules that type an answer show the box; the others answer with Accept.
      c.answerbox = typesanswer(kind);
      c.accept = !typesanswer(kind);
      break;
    case AnswerState::WrongShown:
      // The prompt stands in place of the buttons and the answer box.
      c.start = c.quit = c.showme = c.showmeenabled = false;
      c.yesno = offerssolution;
      c.ok = !offerssolution;
      c.incorrect = true;
      break;
    case AnswerState::RightShown:
      c.startcaption = "&Next";
      c.showmeenabled = false;
      c.correct = true;
      break;
    default:  // the solution: its OK is the Show Me button; the box lies under it
      c.startenabled = false;
      c.showmeenabled = true;
      c.showmecaption = "&OK";
      c.answerbox = typesanswer(kind);
      c.answerboxenabled = false;
      c.solution = true;
      break;
  }
  return c;
}

std::string readfailure(const std::string& file, const core::FileError& e, const char* wayon) {
  // The drug database is told apart by its file name; any other file is called a test file.
  const std::string what = file == core::DRUG_DATABASE ? "The drug database " : "The test file ";
  return what + file + " could not be read " + core::errornote(e) + "." + wayon;
}

StatusCounts Session::status(bool test) const {
  return {.questno = questno,
          .testcount = testcount,
          .ncorrect = ncorrect,
          .nincorrect = nincorrect,
          .npassed = npassed,
          .test = test};
}

}  // namespace trainee
