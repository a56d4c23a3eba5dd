// The exercise session without a window: question numbers and the fresh
// start after 1,000 questions, the counts of judged answers, and the walk
// through a teacher's test.
#include "trainee/model/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/text.h"
#include "tests/core/support.h"

namespace {

using trainee::Session;
using trainee::Verdict;

TEST(Session, NextQuestionNumbers) {
  struct Row {
    int questno, testcount;
    bool test;
    bool goeson;
    int after;
    bool countscleared;
  };
  const Row rows[] = {
      {0, 0, false, true, 1, false},        // the first question
      {999, 0, false, true, 1000, false},   // the thousandth
      {1000, 0, false, true, 1, true},      // the 1,001st counts as a first again
      {0, 3, true, true, 1, false},         // a test of three: its first
      {2, 3, true, true, 3, false},         // its last
      {3, 3, true, false, 4, false},        // the question after its last ends it
      {0, 0, true, false, 1, false},        // a test without questions ends at Start
  };
  for (const Row& r : rows) {
    Session s;
    s.questno = static_cast<std::int16_t>(r.questno);
    s.testcount = static_cast<std::int16_t>(r.testcount);
    s.ncorrect = 5;
    s.nincorrect = 6;
    s.npassed = 7;
    EXPECT_EQ(s.nextquestion(r.test), r.goeson) << r.questno << "/" << r.testcount;
    EXPECT_EQ(s.questno, r.after) << r.questno;
    EXPECT_EQ(s.ncorrect + s.nincorrect + s.npassed, r.countscleared ? 0 : 18) << r.questno;
  }
}

TEST(Session, EachJudgedAnswerMovesOneSessionCountOneModuleCountAndTheFlag) {
  Session s;
  trainee::ModuleCounters run;
  bool progdirty = false;
  s.count(Verdict::Right, 4, run, progdirty);
  s.count(Verdict::Wrong, 4, run, progdirty);
  s.count(Verdict::Pass, 7, run, progdirty);
  s.count(Verdict::Pass, 7, run, progdirty);
  EXPECT_TRUE(progdirty);
  EXPECT_EQ(s.ncorrect, 1);
  EXPECT_EQ(s.nincorrect, 1);
  EXPECT_EQ(s.npassed, 2);
  EXPECT_EQ(run.modcorrect, (std::vector<std::int16_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(run.modincorrect, (std::vector<std::int16_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(run.modpassed, (std::vector<std::int16_t>{0, 0, 0, 0, 0, 0, 0, 2}));
  // Counts stop at the largest 16-bit value rather than turn negative.
  const std::int16_t most = std::numeric_limits<std::int16_t>::max();
  s.ncorrect = most;
  run.modcorrect[4] = most;
  s.count(Verdict::Right, 4, run, progdirty);
  EXPECT_EQ(s.ncorrect, most);
  EXPECT_EQ(run.modcorrect[4], most);
  // The status panel's counts.
  const trainee::StatusCounts c = s.status(true);
  EXPECT_EQ(c.npassed, 2);
  EXPECT_TRUE(c.test);
}

// Events: S Start, Next, No or OK; R and W a right and a wrong answer shown
// (W offering the solution, w not); P a pass; H Show Me or Yes; K the
// solution's OK.
trainee::Session answering(const std::string& events) {
  Session s;
  for (const char e : events) {
    if (e == 'S') s.goon();
    if (e == 'R' || e == 'P') s.judged(e == 'R' ? Verdict::Right : Verdict::Pass, true, true);
    if (e == 'W' || e == 'w') s.judged(Verdict::Wrong, true, e == 'W');
    if (e == 'H') s.showsolution();
    if (e == 'K') s.putsolutionaway();
  }
  return s;
}

TEST(Session, AnswerStatesFollowTheirButtons) {
  using enum trainee::AnswerState;
  struct Row {
    const char* events;
    trainee::AnswerState state;
    int ansstate;
    bool ivrun;
  };
  const Row rows[] = {
      {"", NotStarted, 0, false},        {"H", NotStarted, 0, false},
      {"S", Waiting, 0, false},          {"SP", Waiting, 0, false},
      {"SR", RightShown, 2, true},       {"SRS", Waiting, 0, false},
      {"SRH", RightShown, 2, true},      {"SW", WrongShown, 1, true},
      {"SWR", WrongShown, 1, true},      {"SWS", Waiting, 0, false},
      {"SWH", SolutionShown, 1, true},   {"SWHS", SolutionShown, 1, true},
      {"SWHK", Waiting, 0, false},       {"SH", SolutionShown, 0, true},
      {"SHR", SolutionShown, 0, true},   {"SHK", Waiting, 0, false},
  };
  for (const Row& r : rows) {
    const Session s = answering(r.events);
    EXPECT_EQ(s.answerstate, r.state) << r.events;
    EXPECT_EQ(s.ansstate(), r.ansstate) << r.events;
    EXPECT_EQ(s.ivrun(), r.ivrun) << r.events;
    // "=" fills the answer box only while it waits, in a module that types it.
    EXPECT_EQ(s.calculatorfills(trainee::ModuleKind::Test), r.state == Waiting) << r.events;
    EXPECT_FALSE(s.calculatorfills(trainee::ModuleKind::SettingFlowRate)) << r.events;
  }
}

TEST(Session, EachAnswerStateShowsItsControls) {
  using trainee::ModuleKind;
  struct Row {
    const char* events;
    ModuleKind kind;
    bool hassolution, showmeoff;
    trainee::AnswerControls shown;
  };
  const Row rows[] = {
      {"", ModuleKind::Metric, true, true, {}},
      {"", ModuleKind::Metric, true, false, {.showmeenabled = true}},
      {"S", ModuleKind::Metric, true, false,
       {.startcaption = "&Answer", .showme = true, .showmeenabled = true, .answerbox = true, .status = true}},
      {"S", ModuleKind::Test, false, false,
       {.startcaption = "&Answer", .showme = true, .answerbox = true, .status = true}},
      {"S", ModuleKind::SettingFlowRate, true, true,
       {.startcaption = "A&nswer", .showme = true, .accept = true, .status = true}},
      {"SW", ModuleKind::Metric, true, false,
       {.start = false, .startcaption = "&Answer", .quit = false, .yesno = true, .incorrect = true, .status = true}},
      {"Sw", ModuleKind::Metric, true, false,
       {.start = false, .startcaption = "&Answer", .quit = false, .ok = true, .incorrect = true, .status = true}},
      {"SR", ModuleKind::Metric, true, false,
       {.startcaption = "&Next", .showme = true, .correct = true, .status = true}},
      {"SWH", ModuleKind::Metric, true, false,
       {.startenabled = false, .startcaption = "&Answer", .showme = true, .showmeenabled = true,
        .showmecaption = "&OK", .answerbox = true, .answerboxenabled = false, .solution = true, .status = true}},
      {"SH", ModuleKind::SettingFlowRate, true, false,
       {.startenabled = false, .startcaption = "A&nswer", .showme = true, .showmeenabled = true,
        .showmecaption = "&OK", .answerboxenabled = false, .solution = true, .status = true}},
  };
  for (const Row& r : rows) {
    const trainee::AnswerControls c = answering(r.events).controls(r.kind, r.hassolution, r.showmeoff);
    EXPECT_TRUE(c == r.shown) << r.events << " " << static_cast<int>(r.kind);
  }
}

class TestWalk : public testsupport::TempFolder {};

// Blank records and records without a question or an answer are skipped;
// the walk ends when the file holds no further complete question.
TEST_F(TestWalk, CompleteQuestionsInTurnThenNothing) {
  using core::testrecord;
  const std::vector<testrecord> records{
      testrecord::header("Ward quiz", "About doses", "Read each question.", 1),
      testrecord::item("  \r\nFirst?  ", " Because. ", " mg "),
      testrecord::blank(),
      testrecord::item("No answer?", "", ""),
      testrecord::item("Second?", "", "12"),
      testrecord::item("", "", "x"),
  };
  for (std::size_t i = 0; i < records.size(); ++i) core::writetestrecord("t.vqt", static_cast<long>(i + 1), records[i]);

  Session s;
  const testrecord header = s.opentest("t.vqt");
  EXPECT_EQ(header.instructions(), "Read each question.");
  EXPECT_EQ(s.testcount, 5);
  EXPECT_EQ(s.testrec, 0);

  auto q = s.nexttestquestion("t.vqt");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->encode(), records[1].encode());
  EXPECT_EQ(s.testrec, 1);
  q = s.nexttestquestion("t.vqt");
  ASSERT_TRUE(q);
  EXPECT_EQ(core::trim(q->question), "Second?");
  EXPECT_EQ(s.testrec, 4);
  EXPECT_FALSE(s.nexttestquestion("t.vqt"));
  EXPECT_EQ(s.testrec, 5);
  EXPECT_FALSE(s.testunread);

  // A missing file is created empty: no questions.
  Session none;
  EXPECT_EQ(none.opentest("missing.vqt").encode(), testrecord::blank().encode());
  EXPECT_EQ(none.testcount, 0);
  EXPECT_FALSE(none.nexttestquestion("missing.vqt"));

  // A file that cannot be read is no test without questions: it stays
  // unread, so that Start reads it again.
  std::filesystem::create_directory(dir_ / "folder.vqt");
  Session unread;
  EXPECT_THROW(unread.opentest("folder.vqt"), core::FileError);
  EXPECT_TRUE(unread.testunread);
  EXPECT_EQ(unread.testcount, 0);
}

}  // namespace
