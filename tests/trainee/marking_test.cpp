// The exercise window's marking: right, wrong, passed and refused answers in
// the burette modules, the typed modules and the tests; the prompts after a
// wrong answer; the worked solution; the key filter; the right-answer
// animation. How one typed text compares with the stored answer is tested
// without a window in model/exercise_test.cpp.
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/drug.h"
#include "core/text.h"
#include "session_fixture.h"
#include "trainee/burette.h"

using exercisetest::Session;
using trainee::Frmquestion;

namespace {
const std::string HELPQUESTION = "\r\nWould you like to see how this was worked out?";
}

// Right, wrong, passed and refused-pass answers in each family of modules:
// the burette modules, drop rates, tablets, metric conversions, fluids and a
// teacher's test. Each answer moves one session and one module count; the
// refused pass moves nothing and leaves the question open.
TEST_F(Session, EveryModuleFamilyMarksRightWrongPassAndRefusedPass) {
  // Module 2 takes its answer from the burette's scroll bar, which only holds whole numbers, so
  // the right answer is cast to int before it is set.
  writedrugs();
  // The candidate list is read from index 1 on, as the menu test's candidates() shows, so this
  // gives one candidate, drug 1.
  app.corestate.lists.selected = {0, 1};
  app.corestate.lists.nselected = 1;
  // The five items all store "Mg". Only four questions are used, so the loop never runs out of
  // items.
  std::vector<core::testrecord> records{core::testrecord::header("Ward quiz", "", "", 1)};
  for (int i = 0; i < 5; ++i) records.push_back(core::testrecord::item("Unit?", "It is mg.", "Mg"));
  writetest(records);

  // Each pass of the loop opens a fresh window for one module, so each module's counts start at
  // zero and every expectation below is exactly 1 or 2.
  for (int m = 1; m <= 7; ++m) {
    SCOPED_TRACE(m);
    // From module 6 on, the single candidate is drug 2 instead of drug 1. Module 7 reads the test
    // and ignores it.
    if (m == 6) app.corestate.lists.selected = {0, 2};
    // Cleared for each module so the size check after the refused pass counts only this module's
    // box.
    boxes.clear();
    Frmquestion& q = open(m);
    q.cmdStart_Click();
    ASSERT_TRUE(app.questionloaded());
    // Module 2 answers with the scroll bar and its Accept button; the others
    // type into the answer box.
    auto submit = [&](const std::string& text) {
      if (m == 2 && !text.empty()) {
        q.burette->scriv->setValue(static_cast<int>(core::val(text)));
        q.cmdaccept_Click();
      } else {
        answer(q, text);
      }
    };
    // The test compares in capitals, so the lower-case "mg" is right against the stored "Mg".
    const std::string right = m == 7 ? "mg" : q.answerstring();
    // Modules 1 and 2 accept 4 and 2 either side, so adding 10 is always out of range. The other
    // numeric modules get "-1", and module 7 gets "kg".
    const std::string wrong = m == 7 ? "kg" : m <= 2 ? core::numtext(q.answernumber + 10) : "-1";

    submit(right);
    // ansstate() is 2 after a right answer, 1 after a wrong one and 0 while the question is open.
    EXPECT_EQ(q.session.ansstate(), 2);
    EXPECT_FALSE(q.Lblcorrect->isHidden());
    EXPECT_EQ(q.cmdstart->text(), "&Next");
    EXPECT_EQ(q.session.ncorrect, 1);
    EXPECT_EQ(app.modules.modcorrect[m], 1);
    q.cmdStart_Click();  // Next
    EXPECT_EQ(q.session.questno, 2);

    // Read before the wrong answer, so it is this question's answer. The message shows a test's
    // answer and the typed text in capitals.
    const std::string stored = m == 7 ? "MG" : q.answerstring();
    submit(wrong);
    EXPECT_EQ(q.session.ansstate(), 1);
    EXPECT_EQ(Frmquestion::caption(q.Lblincorrect),
              "You answered " + (m == 7 ? std::string("KG") : wrong) + ".\r\nThe correct answer was " + stored + "." +
                  HELPQUESTION);
    EXPECT_EQ(q.session.nincorrect, 1);
    EXPECT_EQ(app.modules.modincorrect[m], 1);
    q.wanthelp_Click(1);  // No: the next question
    EXPECT_EQ(q.session.questno, 3);
    // Choosing No both moves on and reopens the question, with no Next click needed.
    EXPECT_EQ(q.session.ansstate(), 0);

    // An empty box (module 2: Answer with the box's untouched "Answer").
    if (m == 2) {
      EXPECT_EQ(q.txtanswer->text(), "Answer");
    }
    // Answer with an empty box counts as a pass, moves to question 4 and raises no box.
    q.cmdStart_Click();
    EXPECT_EQ(q.session.npassed, 1);
    EXPECT_EQ(app.modules.modpassed[m], 1);
    EXPECT_EQ(q.session.questno, 4);
    EXPECT_TRUE(boxes.empty());

    // The pass is refused only when both options are set. The option alone binds nothing, as the
    // passes test shows.
    app.options.recording = true;
    app.options.optnopass = true;
    const std::string status = Frmquestion::caption(q.lblstatus);
    q.cmdStart_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Sorry you cannot pass on this question");
    EXPECT_EQ(q.session.questno, 4);
    EXPECT_EQ(q.session.ansstate(), 0);
    EXPECT_EQ(q.session.npassed, 1);
    EXPECT_EQ(app.modules.modpassed[m], 1);
    // The refused pass marked nothing either way: right plus wrong is still the two answers given
    // earlier.
    EXPECT_EQ(app.modules.modcorrect[m] + app.modules.modincorrect[m], 2);
    EXPECT_EQ(Frmquestion::caption(q.lblstatus), status);
    app.options.recording = false;
    app.options.optnopass = false;

    // settle() lets the quit finish before the next iteration opens a window for the next module.
    q.cmdquit_Click();
    settle();
  }
}

TEST_F(Session, CountingDropsAllowsFourEitherSide) {
  Frmquestion& q = open(1);
  // Queueing one draw per random pick keeps every question's right answer at 44.
  for (int i = 0; i < 8; ++i) draws.push(0.49f);  // 44 each time
  q.cmdStart_Click();
  // 40 is 44 minus 4, the edge of the range, so it is marked right, and the box is rewritten to
  // the exact value.
  answer(q, "40");
  EXPECT_EQ(q.session.ansstate(), 2);
  EXPECT_EQ(q.txtanswer->text(), "44");  // shown as the right value
  EXPECT_EQ(q.cmdstart->text(), "&Next");
  EXPECT_FALSE(q.Lblcorrect->isHidden());
  EXPECT_FALSE(q.cmdshowme->isEnabled());
  q.cmdStart_Click();
  EXPECT_EQ(q.cmdstart->text(), "&Answer");
  // 48 is 44 plus 4, the other edge, so it is also right.
  answer(q, "48");
  EXPECT_EQ(q.session.ansstate(), 2);
  q.cmdStart_Click();
  // 49 is 5 over, just outside the range, so it is wrong. 39 below is 5 under and fails the same
  // way.
  answer(q, "49");
  EXPECT_EQ(q.session.ansstate(), 1);
  EXPECT_EQ(Frmquestion::caption(q.Lblincorrect), "You answered 49.\r\nThe correct answer was 44." + HELPQUESTION);
  q.wanthelp_Click(1);  // No: next question
  answer(q, "39");
  EXPECT_EQ(q.session.ansstate(), 1);
  EXPECT_EQ(app.modules.modcorrect[1], 2);
  EXPECT_EQ(app.modules.modincorrect[1], 2);
  EXPECT_EQ(q.session.ncorrect, 2);
  EXPECT_EQ(q.session.nincorrect, 2);
  // Any marked answer flags the results as changed, which the menu's Progress button reads.
  EXPECT_TRUE(app.results.progdirty);
}

TEST_F(Session, FlowRateAllowsTwoEitherSideFromTheScrollBar) {
  Frmquestion& q = open(2);
  for (int i = 0; i < 4; ++i) draws.push(0.49f);  // 44
  q.cmdStart_Click();
  // 46 is 44 plus 2, inside this module's range. 47 below is 3 over and is marked wrong.
  q.burette->scriv->setValue(46);
  q.cmdaccept_Click();
  EXPECT_EQ(q.session.ansstate(), 2);
  // After a right answer the Accept button hides until Next, and the typed box stays hidden
  // throughout.
  EXPECT_TRUE(q.cmdaccept->isHidden());
  EXPECT_TRUE(q.txtanswer->isHidden());
  q.cmdStart_Click();
  EXPECT_FALSE(q.cmdaccept->isHidden());
  EXPECT_TRUE(q.txtanswer->isHidden());
  q.burette->scriv->setValue(47);
  q.cmdaccept_Click();
  EXPECT_EQ(q.session.ansstate(), 1);
  EXPECT_EQ(Frmquestion::caption(q.Lblincorrect), "You answered 47.\r\nThe correct answer was 44." + HELPQUESTION);
  EXPECT_TRUE(q.txtanswer->isHidden());  // never shown in this module
  q.wanthelp_Click(1);
  // Accepting the untouched "Answer" text is a pass.
  q.cmdStart_Click();
  EXPECT_EQ(app.modules.modpassed[2], 1);
  // A pass refused after the solution leaves the question open, Accept with it.
  app.options.recording = app.options.optnopass = true;
  q.cmdshowme_Click();
  EXPECT_TRUE(q.cmdaccept->isHidden());
  q.cmdshowme_Click();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(q.cmdaccept->isHidden());
}

TEST_F(Session, PassesCountAndTheRefusedPassChangesNothing) {
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  // Empty text, the untouched "Answer" and blanks alone each count as a pass, taking questions 1
  // to 3 to question 4.
  for (const char* empty : {"", "Answer", "   "}) answer(q, empty);
  EXPECT_EQ(q.session.npassed, 3);
  EXPECT_EQ(app.modules.modpassed[5], 3);
  EXPECT_EQ(q.session.questno, 4);

  // The option binds only while recording.
  app.options.optnopass = true;
  // Without recording the option is ignored: the pass counts and no box is raised.
  answer(q, "");
  EXPECT_EQ(q.session.npassed, 4);
  EXPECT_TRUE(boxes.empty());

  app.options.recording = true;
  const std::string status = Frmquestion::caption(q.lblstatus);
  // Now both options hold, so the pass is refused: no count changes, the question stays 5 and the
  // status line stays as it was.
  answer(q, "Answer");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Sorry you cannot pass on this question");
  EXPECT_EQ(boxes[0].title, "Dosavo");
  EXPECT_EQ(q.session.npassed, 4);
  EXPECT_EQ(app.modules.modpassed[5], 4);
  EXPECT_EQ(q.session.questno, 5);
  EXPECT_EQ(q.session.ansstate(), 0);
  EXPECT_EQ(Frmquestion::caption(q.lblstatus), status);
}

TEST_F(Session, NoCorrectAnswerOptionMovesOnWithoutFeedbackWhileRecording) {
  app.options.recording = true;
  // Both options together skip all feedback. Each answer still counts, but the window goes
  // straight to the next question.
  app.options.optnocorrect = true;
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  answer(q, q.answerstring());
  EXPECT_EQ(q.session.questno, 2);
  EXPECT_EQ(q.session.ansstate(), 0);
  EXPECT_TRUE(q.Lblcorrect->isHidden());
  EXPECT_TRUE(q.Image2->isHidden());
  // A wrong answer moves on just as silently, without the wrong-answer message.
  answer(q, "-12345");
  EXPECT_EQ(q.session.questno, 3);
  EXPECT_TRUE(q.Lblincorrect->isHidden());
  EXPECT_EQ(app.modules.modcorrect[5], 1);
  EXPECT_EQ(app.modules.modincorrect[5], 1);
}

TEST_F(Session, TestAnswersCompareInCapitals) {
  writetest({core::testrecord::header("Quiz", "", "", 0), core::testrecord::item("Unit?", "It is mg.", "Mg"),
             core::testrecord::item("Again?", "Still mg.", "mg")});
  Frmquestion& q = open(7);
  q.cmdStart_Click();
  // "mG" is right because the typed text and the stored "Mg" are compared in capitals.
  answer(q, "mG");
  EXPECT_EQ(q.session.ansstate(), 2);
  q.cmdStart_Click();
  answer(q, "kg");
  EXPECT_EQ(Frmquestion::caption(q.Lblincorrect), "You answered KG.\r\nThe correct answer was MG." + HELPQUESTION);
  // The Yes/No prompt replaces Answer, Quit and the answer box until the trainee chooses.
  EXPECT_FALSE(q.wanthelp[0]->isHidden());
  EXPECT_TRUE(q.cmdstart->isHidden());
  EXPECT_TRUE(q.cmdquit->isHidden());
  EXPECT_TRUE(q.txtanswer->isHidden());
  // Yes: the worked solution; its OK goes on to the end of the test.
  q.wanthelp_Click(0);
  EXPECT_FALSE(q.txthelp->isHidden());
  // The solution shown is that of question 2, the one answered wrongly, not that of question 1.
  EXPECT_EQ(q.txthelp->toPlainText(), "Still mg.");
  EXPECT_EQ(q.cmdshowme->text(), "&OK");
  EXPECT_FALSE(q.cmdstart->isEnabled());
  EXPECT_FALSE(q.cmdstart->isHidden());
  // The test holds just two items, so this OK ends it: one completion notice appears and the
  // window is unloaded.
  q.cmdshowme_Click();
  EXPECT_EQ(modals.size(), 1u);  // the completion notice
  EXPECT_FALSE(app.questionloaded());
}

TEST_F(Session, OkPromptHidesShowMeUntilTheNextQuestion) {
  // The first item has no worked solution, so a wrong answer there gets a plain OK prompt instead
  // of the Yes/No offer.
  writetest({core::testrecord::header("Quiz", "", "", 0), core::testrecord::item("One?", "", "1"),
             core::testrecord::item("Two?", "Help.", "2")});
  Frmquestion& q = open(7);
  q.cmdStart_Click();
  answer(q, "5");
  EXPECT_FALSE(q.Command1->isHidden());
  EXPECT_TRUE(q.cmdshowme->isHidden());
  EXPECT_TRUE(q.wanthelp[0]->isHidden());
  // OK goes on to question 2, which has help, so Show Me is shown and enabled again.
  q.Command1_Click();
  EXPECT_TRUE(q.Command1->isHidden());
  EXPECT_FALSE(q.cmdshowme->isHidden());
  EXPECT_TRUE(q.cmdshowme->isEnabled());
  EXPECT_FALSE(q.cmdstart->isHidden());
  EXPECT_FALSE(q.txtanswer->isHidden());
}

TEST_F(Session, ShowMeWhileOpenJudgesTheBoxAfterwards) {
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  // Show Me on an open question opens the solution. Module 5 shows it in fixed-pitch type.
  q.cmdshowme_Click();
  EXPECT_FALSE(q.txthelp->isHidden());
  // The check passes if either the resolved font or the requested font is fixed-pitch.
  EXPECT_TRUE(QFontInfo(q.txthelp->font()).fixedPitch() || q.txthelp->font().fixedPitch());
  q.txtanswer->setText(QString::fromStdString(q.answerstring()));
  // The second click closes the solution and marks whatever the box holds. Here that is the right
  // answer, so the state becomes 2.
  q.cmdshowme_Click();
  EXPECT_TRUE(q.txthelp->isHidden());
  EXPECT_EQ(q.cmdshowme->text(), "&Show Me");
  EXPECT_EQ(q.session.ansstate(), 2);

  // Other modules show the solution in a sans-serif font.
  q.cmdquit_Click();
  settle();
  Frmquestion& r = open(1);
  r.cmdStart_Click();
  r.cmdshowme_Click();
  EXPECT_FALSE(r.txthelp->font().fixedPitch());
  EXPECT_EQ(r.txthelp->font().family(), "Arial");
  // In module 1 the solution starts the drop counter. Closing it with an empty box stops the
  // counter and counts a pass.
  EXPECT_FALSE(r.burette->frmivcount->isHidden());  // the drop counter runs
  r.cmdshowme_Click();                             // empty box: a pass
  EXPECT_TRUE(r.burette->frmivcount->isHidden());
  EXPECT_EQ(app.modules.modpassed[1], 1);
}

TEST_F(Session, KeyFilterDiscardsLettersAndEnterAnswers) {
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  // Letters, punctuation other than '.' and code 127 are cleared to 0 by the filter, so they never
  // reach the box.
  for (int code : {int('a'), int('Z'), int('!'), int('-'), int('/'), int(':'), 127}) {
    int k = code;
    q.txtanswer_KeyPress(k);
    EXPECT_EQ(k, 0) << code;
  }
  // Digits, '.', the blank, codes 8 and 22, and codes above 127 pass unchanged.
  for (int code : {int('0'), int('9'), int('.'), int(' '), 8, 22, 160, 200}) {
    int k = code;
    q.txtanswer_KeyPress(k);
    EXPECT_EQ(k, code) << code;
  }
  // Real key presses go through the filter.
  q.txtanswer->clear();
  q.txtanswer->setFocus();
  // The 'a' is dropped on its way through the filter, so the box ends up holding "12".
  QTest::keyClicks(q.txtanswer, "1a2");
  EXPECT_EQ(q.txtanswer->text(), "12");
  q.txtanswer->setText(QString::fromStdString(q.answerstring()));
  QTest::keyClick(q.txtanswer, Qt::Key_Return);
  EXPECT_EQ(q.session.ansstate(), 2);

  // Enter is ignored while the worked solution is up.
  q.cmdStart_Click();
  q.cmdshowme_Click();
  const auto before = q.session.questno;
  int enter = 13;
  q.txtanswer_KeyPress(enter);
  EXPECT_EQ(q.session.questno, before);
}

// A test's answers are text, so its box filters no key. The keypad Enter answers just as Return
// does.
TEST_F(Session, TestAnswerBoxTakesEveryKey) {
  writetest({core::testrecord::header("Quiz", "", "", 0), core::testrecord::item("Unit?", "", "mg")});
  Frmquestion& q = open(7);
  q.cmdStart_Click();
  int k = 'm';
  q.txtanswer_KeyPress(k);
  EXPECT_EQ(k, 'm');
  QTest::keyClicks(q.txtanswer, "mg");
  QTest::keyClick(q.txtanswer, Qt::Key_Enter);
  EXPECT_EQ(q.session.ansstate(), 2);
}

TEST_F(Session, RightAnswerAnimationFollowsItsPathAndEnds) {
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  answer(q, q.answerstring());
  // A right answer starts the animation, with both of its images visible.
  ASSERT_TRUE(q.animating());
  EXPECT_FALSE(q.Image2->isHidden());
  EXPECT_FALSE(q.Image3->isHidden());
  int ticks = 0;
  while (q.animating()) {
    q.animationstep();
    ++ticks;
    // The animation keeps its place and size in units 15 times the widget's pixels. Each step
    // leaves x at 3000/15 = 200 and sets the width to the current size divided by 15.
    EXPECT_EQ(q.Image2->x(), 3000 / 15);
    EXPECT_EQ(q.Image2->width(), q.animationsize() / 15);
  }
  EXPECT_GE(ticks, 30);   // spread over many timer ticks ...
  EXPECT_LE(ticks, 100);  // ... of about a second in all
  // The last step leaves the top at 2880 and the size at 615, which is a width of 41 pixels.
  EXPECT_EQ(q.animationtop(), 2880);
  EXPECT_EQ(q.animationsize(), 615);
  EXPECT_TRUE(q.Image2->isHidden());
  EXPECT_TRUE(q.Image3->isHidden());
  EXPECT_FALSE(q.Lblcorrect->isHidden());
  // Kept so the early finish below can be compared with the place the full run ended at.
  const QRect end = q.Image2->geometry();

  // Next while it runs finishes it at once, at the place of its last step.
  q.cmdStart_Click();
  answer(q, q.answerstring());
  ASSERT_TRUE(q.animating());
  // Next during the animation jumps to its end state before moving on.
  q.cmdStart_Click();
  EXPECT_FALSE(q.animating());
  EXPECT_TRUE(q.Image2->isHidden());
  EXPECT_EQ(q.Image2->geometry(), end);
}

TEST_F(Session, AnimationsOffShowsCorrectAlone) {
  // With animations off, a right answer shows only the Correct label.
  app.corestate.settings.animationsoff = 1;
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  answer(q, q.answerstring());
  EXPECT_FALSE(q.animating());
  EXPECT_TRUE(q.Image2->isHidden());
  EXPECT_FALSE(q.Lblcorrect->isHidden());
}

TEST_F(Session, QuittingInTheRightStateAndReopeningStartsAfresh) {
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  // The quit comes in state 2, after a right answer. The reopened window must still start a new
  // session at question 1.
  answer(q, q.answerstring());
  q.cmdquit_Click();
  settle();
  Frmquestion& r = open(5);
  EXPECT_EQ(r.session.ansstate(), 0);
  EXPECT_FALSE(r.session.started());
  r.cmdStart_Click();
  EXPECT_EQ(r.session.questno, 1);
  EXPECT_EQ(r.cmdstart->text(), "&Answer");
  EXPECT_EQ(Frmquestion::caption(r.lblstatus), "This is your first question this session");
}

// With worked solutions switched off, a wrong answer does not offer one:
// the message tells the answer and OK goes on to the next question.
TEST_F(Session, WithoutWorkedSolutionsAWrongAnswerOnlyTellsTheAnswer) {
  app.options.recording = true;
  app.options.optnoshowme = true;
  Frmquestion& q = open(5);
  // With recording on, the option disables Show Me from the moment the window opens.
  EXPECT_FALSE(q.cmdshowme->isEnabled());
  q.cmdStart_Click();
  EXPECT_FALSE(q.cmdshowme->isEnabled());
  // The question has help text, so the missing offer below comes from the option and not from a
  // lack of help.
  ASSERT_FALSE(app.corestate.helptext.empty());
  answer(q, "-999");
  ASSERT_EQ(q.session.ansstate(), 1);
  // The message has no "see how this was worked out" question at its end.
  EXPECT_EQ(Frmquestion::caption(q.Lblincorrect), "You answered -999.\r\nThe correct answer was " + q.answerstring() + ".");
  EXPECT_TRUE(q.wanthelp[0]->isHidden());
  EXPECT_FALSE(q.Command1->isHidden());
  // OK moves to question 2 without showing the solution, and Show Me stays disabled.
  q.Command1_Click();
  EXPECT_TRUE(q.txthelp->isHidden());
  EXPECT_EQ(q.session.ansstate(), 0);
  EXPECT_EQ(q.session.questno, 2);
  EXPECT_FALSE(q.cmdshowme->isEnabled());
  EXPECT_FALSE(q.cmdstart->isHidden());
}

TEST_F(Session, ShowMeOptionBindsOnlyWhileRecording) {
  // Without recording the option is ignored: Show Me stays enabled, and Yes after a wrong answer
  // opens the solution.
  app.options.optnoshowme = true;
  Frmquestion& q = open(5);
  q.cmdStart_Click();
  EXPECT_TRUE(q.cmdshowme->isEnabled());
  answer(q, "-999");
  q.wanthelp_Click(0);
  EXPECT_FALSE(q.txthelp->isHidden());
}

TEST_F(Session, DropRateOfNothingLeavesTheBuretteStill) {
  Frmquestion& q = open(3);
  q.cmdStart_Click();
  // Setting the answer directly gives a drop rate of 0. The burette's drip timer must then stay
  // stopped after the right answer.
  q.answernumber = 0;
  answer(q, "0");
  EXPECT_EQ(q.session.ansstate(), 2);
  EXPECT_FALSE(q.burette->tmrdrip->isActive());
  q.cmdStart_Click();
  EXPECT_EQ(q.session.questno, 2);
}

TEST_F(Session, WrongAnswerMessageKeepsTheCharactersOfTheTest) {
  // The answer holds byte \xB1 before the 5. The stored caption keeps that byte, and the label
  // shows it as U+00B1.
  writetest({core::testrecord::header("Quiz", "", "", 0), core::testrecord::item("Sign?", "", "\xB1" "5")});
  Frmquestion& q = open(7);
  q.cmdStart_Click();
  answer(q, "5");
  EXPECT_EQ(Frmquestion::caption(q.Lblincorrect), "You answered 5.\r\nThe correct answer was \xB1" "5.");
  EXPECT_EQ(q.Lblincorrect->text(), QString::fromUtf8("You answered 5.\nThe correct answer was \u00B15."));
}

TEST_F(Session, FluidQuestionsAreMarkedLikeTheOtherTypedModules) {
  // Drug 1 is replaced by the fluid from syrupol() and made the only candidate for module 6.
  core::writedrug(1, syrupol());
  app.corestate.lists.selected = {0, 1};
  app.corestate.lists.nselected = 1;
  Frmquestion& q = open(6);
  q.cmdStart_Click();
  ASSERT_TRUE(q.cmdstart->isEnabled());
  // A positive answer shows that a fluid question was built from the candidate.
  ASSERT_GT(q.answernumber, 0);
  EXPECT_FALSE(Frmquestion::caption(q.Lblquestion).empty());
  answer(q, q.answerstring());
  EXPECT_EQ(q.session.ansstate(), 2);
  q.cmdStart_Click();
  answer(q, "-1");
  ASSERT_EQ(q.session.ansstate(), 1);
  // Yes opens the solution in the same sans-serif type as the other typed modules.
  q.wanthelp_Click(0);
  EXPECT_FALSE(q.txthelp->isHidden());
  EXPECT_FALSE(q.txthelp->font().fixedPitch());
  q.cmdshowme_Click();  // after a wrong answer: the next question
  EXPECT_EQ(q.session.questno, 3);
  EXPECT_EQ(q.session.ansstate(), 0);
  EXPECT_EQ(app.modules.modcorrect[6], 1);
  EXPECT_EQ(app.modules.modincorrect[6], 1);
}
