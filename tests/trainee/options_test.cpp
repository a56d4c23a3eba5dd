// The options items as the program reads them: the messages in their
// boxes, the retry question in the Yes/No window, and the time stamp. The
// rules themselves are tested in tests/trainee/model/options_test.cpp.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/errors.h"
#include "trainee/frmsave.h"
#include "trainee/options.h"
#include "trainee_fixture.h"

using namespace traineetest;
using trainee::readoption;

using OptionsTest = TraineeTest;

// A failure is told in a box titled "Dosavo Message", the size warning in
// one with the program's title; the time stamp follows every item, tagged
// or not.
TEST_F(OptionsTest, MessagesAndTimeStamp) {
  readoption(*app, "comment <ID>");
  EXPECT_FALSE(app->options.askid);
  EXPECT_FALSE(app->options.starttime.empty());
  EXPECT_FALSE(app->options.startdate.empty());
  readoption(*app, "<KEEP LOG>   ");
  write("big.log", std::string(64001, 'x'));
  readoption(*app, "<KEEP LOG>big.log");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Dosavo Message");
  EXPECT_EQ(boxes[0].text,
            "Dosavo tryed to access the log file:  which was specified in the vqfile.ini file. Unfortunately the "
            "file name is illegal. Please change it.");
  EXPECT_EQ(boxes[1].title, "Dosavo");
  EXPECT_EQ(boxes[1].text, "The log file big.log is getting rather big. You should consider deleting it.");
}

// A folder where the log file should be cannot be opened for writing: an
// access error, the case of a file that is locked or denied. (The tests run
// as root, for whom file permissions do not deny anything.)
TEST_F(OptionsTest, DeniedLogIsRetriedSilentlyThenAskedAndNoGivesUp) {
  std::filesystem::create_directory(folder / "locked.log");
  readoption(*app, "<ID>");
  const std::string stamped = app->options.starttime;
  app->options.starttime.clear();
  app->options.recording = true;  // set by an earlier item
  std::string asked;
  onmodal = [&](QDialog& d) {
    auto* w = dynamic_cast<trainee::Frmsave*>(&d);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(app->options.retryflag);
    EXPECT_EQ(w->windowTitle(), "Would you like to save your session details?");
    asked = ui::toansi(w->Text1->toPlainText());
    // Escape and the window system's close give no answer: the window
    // stays until a button is pressed.
    QTest::keyClick(w, Qt::Key_Escape);
    w->close();
    EXPECT_TRUE(w->isVisible());
    w->SSCommand1_Click(1);  // No
  };
  readoption(*app, "<KEEP LOG>locked.log");
  EXPECT_EQ(modals, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(asked,
            "Dosavo tryed to access the log file: locked.log which was specified in the vqfile.ini file. Access was "
            "denied to this file. Would you like to try accessing it again?");
  EXPECT_FALSE(app->options.recording);
  EXPECT_FALSE(app->options.retryflag);
  // No ends the item before its time stamp.
  EXPECT_TRUE(app->options.starttime.empty());
  EXPECT_FALSE(stamped.empty());
}

