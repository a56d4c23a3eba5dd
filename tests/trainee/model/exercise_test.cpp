// The exercise window's marking and burette questions, without a window.
#include "trainee/model/exercise.h"

#include <gtest/gtest.h>

namespace {

using trainee::Verdict;

// One marking case: the module number, the typed and stored texts, and what markanswer should give
// back for them.
struct MarkRow {
  int modnum;
  const char* typed;
  const char* stored;
  Verdict verdict;
  // The typed answer as markanswer reads it. A near-enough count becomes the stored one (40
  // against 44 gives "44"), a typed module keeps the leading number ("2,5" gives "2", "abc" gives
  // "0"), a test uses capitals, and a pass leaves it empty.
  const char* ans;     // as judged
  const char* answer;  // as the message shows it
  // Set only in the module 1 and 2 rows where a count inside the tolerance is taken as right, such
  // as 48 against 44 in module 1.
  bool nearenough = false;
};

TEST(Marking, TypedAnswersAgainstStoredOnes) {
  const MarkRow rows[] = {
      // counting drops: within 4 of the count is right, shown as the count
      {1, "40", "44", Verdict::Right, "44", "44", true},
      {1, "48", "44", Verdict::Right, "44", "44", true},
      {1, "39", "44", Verdict::Wrong, "39", "44"},
      {1, "49", "44", Verdict::Wrong, "49", "44"},
      // setting the flow rate: within 2
      {2, "42", "44", Verdict::Right, "44", "44", true},
      {2, "46", "44", Verdict::Right, "44", "44", true},
      {2, "41", "44", Verdict::Wrong, "41", "44"},
      {2, "47", "44", Verdict::Wrong, "47", "44"},
      // the box's untouched text in module 2 is a pass, however near 0 is
      {2, "Answer", "44", Verdict::Pass, "", "44"},
      // typed modules compare the numbers' short forms
      {5, "2.50", "2.5", Verdict::Right, "2.5", "2.5"},
      {5, "  2.5 tablets", "2.5", Verdict::Right, "2.5", "2.5"},
      {5, "1 000", "1000", Verdict::Right, "1000", "1000"},
      {5, "2,5", "2.5", Verdict::Wrong, "2", "2.5"},
      {4, "abc", "2", Verdict::Wrong, "0", "2"},
      {3, "0", "0", Verdict::Right, "0", "0"},
      {6, "", "5", Verdict::Pass, "", "5"},
      {6, "Answer", "5", Verdict::Pass, "", "5"},
      {6, "   ", "5", Verdict::Pass, "", "5"},
      // a test compares and shows texts in capitals
      {7, "mG", "Mg", Verdict::Right, "MG", "MG"},
      {7, " kg ", "Mg", Verdict::Wrong, "KG", "MG"},
      {7, "answer", "mg", Verdict::Wrong, "ANSWER", "MG"},
      {7, "Answer", "mg", Verdict::Pass, "", "MG"},
      {8, "5", "\xB1" "5", Verdict::Wrong, "5", "\xB1" "5"},
  };
  for (const MarkRow& r : rows) {
    // Names the module and both texts so a failing row can be told apart from the others.
    SCOPED_TRACE(std::to_string(r.modnum) + " '" + r.typed + "' / '" + r.stored + "'");
    // The row's number goes through modulekind first, so the rows check that mapping along with
    // the marking.
    const trainee::Marking m = trainee::markanswer(r.typed, r.stored, trainee::modulekind(r.modnum));
    EXPECT_EQ(m.verdict, r.verdict);
    EXPECT_EQ(m.ans, r.ans);
    EXPECT_EQ(m.answer, r.answer);
    EXPECT_EQ(m.nearenough, r.nearenough);
  }
}

// The wrong-answer message joins its lines with CR LF, and only the true flag adds the offer of
// the worked solution.
TEST(Marking, WrongAnswerMessageWithAndWithoutWorkedSolution) {
  const trainee::Marking m = trainee::markanswer("kg", "mg", trainee::ModuleKind::Test);
  EXPECT_EQ(trainee::wrongmessage(m, true),
            "You answered KG.\r\nThe correct answer was MG.\r\nWould you like to see how this was worked out?");
  EXPECT_EQ(trainee::wrongmessage(m, false), "You answered KG.\r\nThe correct answer was MG.");
}

TEST(BuretteQuestions, WholeTextsForOneDraw) {
  // A draw of 0.49 for counting drops gives a rate of 44, which then appears in the help text
  // below.
  const trainee::BuretteQuestion one = trainee::burettequestion(trainee::ModuleKind::CountingDrops, 0.49f);
  EXPECT_EQ(one.answer, 44);
  EXPECT_EQ(one.question,
            "Observe the giving set on the right\r\nand count the number of drops\r\ngiven over one minute\r\n"
            "i.e. calulate the current rate of flow.");
  // The drawn count is written into the help text's second line, and the rest of the text stays
  // fixed.
  EXPECT_EQ(one.helptext,
            "\r\nThe giving set on the right is delivering \r\n44 (\xB1" "5) drops / minute.\r\n\r\n"
            "To work out the number of drops per minute through observation, simply count the number of drops "
            "over a one minute period. If the IV is running sufficiently fast enough, counting for 30 seconds and "
            "multiplying the result by two should provide an accurate indication of the number of drops being "
            "delivered over one minute.\r\n\r\nThe counter to the right will count the number of drops delivered "
            "over one minute.");

  // A draw of 0 for setting the flow rate gives the lowest rate, 20, which the question then asks
  // for.
  const trainee::BuretteQuestion two = trainee::burettequestion(trainee::ModuleKind::SettingFlowRate, 0.0f);
  EXPECT_EQ(two.answer, 20);
  EXPECT_EQ(two.question,
            "Set the IV to 20 drops per minute.\r\n\r\n"
            "Use the scroll bars to set the flow and click the accept button when completed.");
  EXPECT_EQ(two.helptext,
            "\r\nLearning how to set an IV takes practice.\r\nOver time it becomes easier to estimate the flow rate "
            "at a glance. It is a good idea to set the IV roughly where you think it should be then time it to see "
            "how accurate you are. Adjust in small increments upwards or downwards until the timing is correct.");
  // the rates run from 20 to 68, always even
  EXPECT_EQ(trainee::burettequestion(trainee::ModuleKind::SettingFlowRate, 0.9999f).answer, 68);
  // Draws of 0.04 and 0.9999 give 22 and 68, which checks the even steps and the top of the range.
  EXPECT_EQ(trainee::burettequestion(trainee::ModuleKind::CountingDrops, 0.04f).answer, 22);
}

}  // namespace

namespace {

// The status line: empty counts give an empty text, and question 1 with no answers marked gives a
// first-question note. Any other case gives a question number, an "/ n" total in a test, and count
// lines separated by lone CRs.
TEST(Status, FirstQuestionNoteThenTheCounts) {
  using trainee::StatusCounts;
  struct Row {
    StatusCounts c;
    const char* text;
  };
  // The 10-question test row with one incorrect answer shows the counts even at question 1.
  // Turning off showcounts or showpassed drops those lines and keeps the blank line after the
  // number.
  const Row rows[] = {
      {{}, ""},
      {{.questno = 1}, "This is your first question this session"},
      {{.questno = 1, .testcount = 3, .test = true}, "This is the first of 3 questions."},
      {{.questno = 1, .testcount = 10, .nincorrect = 1, .test = true},
       "Question : 1 / 10\r\rCorrect: 0\rIncorrect: 1\rPassed on: 0"},
      {{.questno = 2, .ncorrect = 1}, "Question : 2\r\rCorrect: 1\rIncorrect: 0\rPassed on: 0"},
      {{.questno = 2, .testcount = 10, .showcounts = false, .showpassed = false}, "Question : 2 / 10\r\r"},
      {{.questno = 3, .npassed = 2, .showcounts = false}, "Question : 3\r\rPassed on: 2"},
  };
  for (const Row& r : rows) EXPECT_EQ(trainee::statustext(r.c), r.text);
}

}  // namespace
