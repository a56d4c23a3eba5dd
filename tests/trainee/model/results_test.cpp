// The results of a run without a window: the results text, the log entry's
// lines, and its append to the log file with the retry of a denied file.
#include "trainee/model/results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "tests/core/support.h"

namespace {

using trainee::ModuleTable;
using trainee::SiteOptions;

const std::string HYPHENS(30, '-');

ModuleTable table() {
  ModuleTable m;
  m.fillbuiltin();
  m.addtest("quiz.vqt", "Ward quiz", "Quiz intro");
  m.clearcounts();
  return m;
}

// The menu finds a module by its heading: the first that matches exactly,
// so a test titled as a built-in module opens the built-in one.
TEST(Results, ModulesFoundByHeading) {
  ModuleTable m = table();
  m.addtest("same.vqt", "Metric Conversions", "Shadowed");
  const std::pair<const char*, int> rows[] = {
      {"Metric Conversions", 5}, {"Ward quiz", 7}, {"metric conversions", 0}, {"", 0}, {"IV - Counting Drops", 1}};
  for (const auto& [heading, n] : rows) EXPECT_EQ(m.findmodule(heading), n) << heading;
  EXPECT_EQ(m.modcount, 8);
  EXPECT_EQ(m.modfile[8], "same.vqt");
}

TEST(Results, ResultsTextListsUsedModulesInModuleOrder) {
  struct Row {
    int module, correct, incorrect, passed;
  };
  struct Case {
    std::vector<Row> counts;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{{4, 12, 3, 1}, {1, 5, 0, 0}, {6, 0, 0, 2}, {7, 123, 0, 0}},
       "\r\nIV - Counting Drops\r\nCorrect [  5]  Incorrect [  0]  \r\n"
       "\r\nCalculating Tablet Dosages\r\nCorrect [ 12]  Incorrect [  3]  Passed  [  1]\r\n"
       "\r\nCalculating Fluid Dosages\r\nCorrect [  0]  Incorrect [  0]  Passed  [  2]\r\n"
       "\r\nWard quiz\r\nCorrect [123]  Incorrect [  0]  \r\n"},
      // too wide for the field: written whole
      {{{7, 1234, 0, 0}}, "\r\nWard quiz\r\nCorrect [1234]  Incorrect [  0]  \r\n"},
  };
  for (const Case& c : cases) {
    ModuleTable m = table();
    for (const Row& r : c.counts) {
      m.modcorrect[r.module] = static_cast<std::int16_t>(r.correct);
      m.modincorrect[r.module] = static_cast<std::int16_t>(r.incorrect);
      m.modpassed[r.module] = static_cast<std::int16_t>(r.passed);
    }
    EXPECT_EQ(trainee::resultstext(m), c.text);
  }
}

TEST(Results, LogEntryLinesAsTheOptionsAsk) {
  ModuleTable m = table();
  m.modpassed[3] = 1;
  const std::string results = "\r\nCalculating IV Drop Rates\r\nCorrect [  0]  Incorrect [  0]  Passed  [  1]\r\n";
  struct Row {
    bool askname, askid, logdate, logtime;
    std::string lines;
  };
  const Row rows[] = {
      {false, false, false, false, ""},
      {true, true, true, false, "User Name: Ann Smith\r\nUser ID: A17         \r\nDate: 09/12/2026\r\n"},
      {false, false, false, true, "Time: 08:00:00 - 12:34:56\r\n"},
  };
  for (const Row& r : rows) {
    SiteOptions o;
    o.askname = r.askname;
    o.askid = r.askid;
    o.logdate = r.logdate;
    o.logtime = r.logtime;
    o.username = "Ann Smith";
    o.userid = "A17";  // padded to 12 in the entry
    o.startdate = "09/12/2026";
    o.starttime = "08:00:00";
    EXPECT_EQ(trainee::logentry(o, m, "12:34:56"), r.lines + results);
  }
}

class Appending : public testsupport::TempFolder {
 protected:
  SiteOptions o;
  std::vector<std::string> messages, questions;
  std::vector<bool> answers;
  std::function<void()> onquestion;
  trainee::Dialogs dialogs{[this](const std::string& t) { messages.push_back(t); }, {},
                           [this](const std::string& t) {
                             questions.push_back(t);
                             if (onquestion) onquestion();
                             return static_cast<bool>(answers.at(questions.size() - 1));
                           }};
};

// The entry goes after what the log holds; a file that cannot be written is
// tried again while the student answers Yes; No leaves logging off.
TEST_F(Appending, EntryAppendedWholeOrAskedAbout) {
  const std::string entry = "\r\nIV - Counting Drops\r\nCorrect [  1]  Incorrect [  0]  \r\n";
  const std::string block = entry + "\r\n" + HYPHENS + "\r\n\r\n";
  struct Row {
    const char* logfile;
    std::vector<bool> answers;
    bool folderat2;  // the missing folder is made at the second question
    bool written;
  };
  const Row rows[] = {
      {"log.txt", {}, false, true},
      {"missing/log.txt", {true, false}, false, false},
      {"missing/log.txt", {true, true}, true, true},
  };
  const std::string earlier = "User Name: Earlier\r\n\r\nSomething\r\n";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.logfile);
    std::filesystem::remove_all(dir_ / "missing");
    put("log.txt", earlier);
    questions.clear();
    answers = r.answers;
    onquestion = [&] {
      if (r.folderat2 && questions.size() == 2) std::filesystem::create_directory(dir_ / "missing");
    };
    o.recording = true;
    o.logfile = r.logfile;
    EXPECT_EQ(trainee::appendlog(o, entry, dialogs), r.written);
    EXPECT_EQ(questions.size(), r.answers.size());
    for (const std::string& q : questions)
      EXPECT_EQ(q, "Dosavo tryed to access the log file: " + o.logfile +
                       " which was specified in the vqfile.ini file. Access was denied to this file. Would you like to "
                       "try accessing it again?");
    EXPECT_EQ(o.recording, r.written);
    EXPECT_FALSE(o.retryflag);
    if (r.written) {
      EXPECT_EQ(get(r.logfile), (std::string(r.logfile) == "log.txt" ? earlier : "") + block);
    }
  }
  EXPECT_TRUE(messages.empty());
}

}  // namespace
