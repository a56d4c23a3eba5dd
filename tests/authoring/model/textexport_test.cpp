/*
 * Checks the plain-text export of a test. buildtextexport joins the trimmed title, description and
 * instructions, the numbered question fields, an answer key and the solutions. Each part is
 * followed by CRLF breaks, and TextOptions holds the numbering style and the include flags.
 * saveastextfile reads the same records from a test file, optionally swapping in the question
 * shown. When its write fails, the existing text file is left untouched. Fields are exported at
 * full stored width: 800 for questions, 12 for answers and 1200 for help.
 */
#include <gtest/gtest.h>

#include "tests/core/support.h"

#include "authoring/model/textexport.h"
#include "core/errors.h"
#include "core/text.h"

using namespace authoring;

namespace {

// CRLF, the separator used throughout the expected text.
const std::string BR = "\r\n";

class TextExport : public testsupport::TempFolder {
 protected:
  // The first question starts with a line break and the second help text holds one; the export
  // keeps both inside the fields.
  std::vector<core::testrecord> questions{
      core::testrecord::item("\r\nWhat is 1 + 1?", "Add them.", "2"),
      core::testrecord::item("Name a drug.", "Any will do:\r\naspirin", "aspirin"),
  };
  // The whole fields, as the file holds them.
  std::string q(int i) { return core::fixwidth(questions[i].question, 800); }
  std::string a(int i) { return core::fixwidth(questions[i].answer, 12); }
  std::string h(int i) { return core::fixwidth(questions[i].help, 1200); }
  // The header's title "Ignored" never reaches the output, because the title comes from
  // saveastextfile's arguments. Records 2 and 3 hold the two questions.
  void writetest(const std::string& name) {
    core::writetestrecord(name, 1, core::testrecord::header("Ignored", "", "", 1));
    core::writetestrecord(name, 2, questions[0]);
    core::writetestrecord(name, 3, questions[1]);
  }
};

// Default options plus include[4]. The blanks around the three header texts are trimmed. Each
// entry ends with three breaks, and each section closes with two more.
TEST_F(TextExport, EverySectionWithQuestionNumbering) {
  TextOptions o;
  o.include[4] = true;
  const std::string expected =
      "Dosage test" + BR + BR + BR +                                //
      "Two questions." + BR + BR + BR +                             //
      "Work alone." + BR + BR + BR +                                //
      "Question 1." + BR + q(0) + BR + BR + BR +                    //
      "Question 2." + BR + q(1) + BR + BR + BR +                    //
      BR + BR +                                                     //
      "Answers:" + BR + BR +                                        //
      "1. " + a(0) + BR + BR + "2. " + a(1) + BR + BR +             //
      BR + BR +                                                     //
      "Solutions:" + BR + BR +                                      //
      "Question 1." + BR + h(0) + BR + BR + BR +                    //
      "Question 2." + BR + h(1) + BR + BR + BR +                    //
      BR + BR;
  EXPECT_EQ(buildtextexport("  Dosage test ", " Two questions.", "Work alone.  ", questions, o), expected);

  // The same bytes from the test file on disk; a question counted but not
  // yet stored is exported blank, unless it is the one shown, whose boxes
  // are exported as they stand.
  writetest("t.vqt");
  saveastextfile("t.txt", "t.vqt", 2, "  Dosage test ", " Two questions.", "Work alone.  ", o);
  EXPECT_EQ(get("t.txt"), expected);
  // Style 0 with every section off: only question fields and their breaks remain.
  const TextOptions none{0, {false, false, false, false, false}};
  // The count is 3 but only two questions are stored, so the third is exported as 800 blanks.
  saveastextfile("t.txt", "t.vqt", 3, "", "", "", none);
  EXPECT_EQ(get("t.txt"), q(0) + BR + BR + BR + q(1) + BR + BR + BR + std::string(800, ' ') + BR + BR + BR + BR + BR);
  // Question 3 is the one shown, so its boxes replace the missing record.
  saveastextfile("t.txt", "t.vqt", 3, "", "", "", none, {3, core::testrecord::item("Shown?", "", "1")});
  EXPECT_EQ(get("t.txt"), q(0) + BR + BR + BR + q(1) + BR + BR + BR + core::fixwidth("Shown?", 800) + BR + BR + BR + BR + BR);
}

TEST_F(TextExport, NoNumberingAndNoSectionsLeavesTheQuestionFieldsAlone) {
  // Title, description and instructions are dropped entirely when their sections are off.
  const TextOptions o{0, {false, false, false, false, false}};
  EXPECT_EQ(buildtextexport("T", "D", "I", questions, o), q(0) + BR + BR + BR + q(1) + BR + BR + BR + BR + BR);
}

TEST_F(TextExport, StyleFourHasNoFullStopAfterNoAndTheAnswerKeyKeepsItsOwnNumbers) {
  // Style 4 numbers questions and solutions "No n." while the answer key keeps "1. ", "2. ".
  const TextOptions o{4, {false, false, false, true, true}};
  const std::string expected = "No 1." + BR + q(0) + BR + BR + BR + "No 2." + BR + q(1) + BR + BR + BR + BR + BR +
                               "Answers:" + BR + BR + "1. " + a(0) + BR + BR + "2. " + a(1) + BR + BR + BR + BR +
                               "Solutions:" + BR + BR + "No 1." + BR + h(0) + BR + BR + BR + "No 2." + BR + h(1) +
                               BR + BR + BR + BR + BR;
  EXPECT_EQ(buildtextexport("T", "D", "I", questions, o), expected);
  // Example lines for number 12 in each style; style 0 gives an empty line.
  const std::vector<std::string> lines{"", "Question 12.", "Number 12.", "(12).", "No 12.", "12."};
  for (int style = 0; style <= 5; ++style) EXPECT_EQ(numberingline(style, 12), lines[static_cast<std::size_t>(style)]);
}

TEST_F(TextExport, AFailedExportLeavesTheOldFile) {
  writetest("t.vqt");
  put("old.txt", "old");
  // The write fault makes the export throw; old.txt must still read "old" afterwards.
  core::failwholewritesafter(10);
  EXPECT_THROW(saveastextfile("old.txt", "t.vqt", 2, "", "", "", TextOptions{}), core::FileError);
  core::failwholewritesafter(std::nullopt);
  EXPECT_EQ(get("old.txt"), "old");
  // A target in a missing folder throws as well.
  EXPECT_THROW(saveastextfile("nofolder/x.txt", "t.vqt", 2, "", "", "", TextOptions{}), core::FileError);
}

}  // namespace
