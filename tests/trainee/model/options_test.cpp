// The site options without a window: each options item's tag and value,
// the log test with its error table and retries, the ID list test, and the
// logon's rules for the typed ID and name.
#include "trainee/model/siteoptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "tests/core/support.h"

namespace {

using trainee::SiteOptions;

// Reads items with the messages kept and the retry questions answered from
// a list (Yes when it runs out).
class Options : public testsupport::TempFolder {
 protected:
  bool read(const std::string& item) { return trainee::readoptionitem(o, item, dialogs); }
  SiteOptions o;
  std::vector<std::string> messages, notices, questions;
  std::vector<bool> answers;
  trainee::Dialogs dialogs{[this](const std::string& t) { messages.push_back(t); },
                           [this](const std::string& t) { notices.push_back(t); },
                           [this](const std::string& t) {
                             questions.push_back(t);
                             const std::size_t i = questions.size() - 1;
                             return i < answers.size() ? static_cast<bool>(answers[i]) : true;
                           }};
};

// Replaces the log test's open for one test: failures that the file system
// of the test machine cannot produce.
struct ReplacedLogOpen {
  explicit ReplacedLogOpen(std::function<void(const std::string&)> open) { trainee::setlogtestopen(std::move(open)); }
  ~ReplacedLogOpen() { trainee::setlogtestopen(nullptr); }
};

const std::string PREFIX = "Dosavo tryed to access the log file: x.log which was specified in the vqfile.ini file. ";
const std::string DENIED = "Access was denied to this file. Would you like to try accessing it again?";

TEST_F(Options, EachTagInAnyCapitalsAtTheStartOfTheItem) {
  struct Row {
    const char* item;
    bool SiteOptions::*flag;  // nullptr: the item sets nothing
  };
  const Row rows[] = {
      {"<id>", &SiteOptions::askid},
      {"<Name>", &SiteOptions::askname},
      {"<DATE>", &SiteOptions::logdate},
      {"<time> whatever", &SiteOptions::logtime},
      {"<option practice>", &SiteOptions::optpractice},
      {"<OPTION CALCULATOR OFF>", &SiteOptions::optcalcoff},
      {"<Option No ShowMe>", &SiteOptions::optnoshowme},
      {"<PROGRESS BUTTON DISABLED>", &SiteOptions::optnoprogress},
      {"<OPTION NO CORRECT ANSWER>", &SiteOptions::optnocorrect},
      {"<option no pass>", &SiteOptions::optnopass},
      {"<PROMPT>", &SiteOptions::promptflag},
      {"comment <ID>", nullptr},
      {"<IDS>", nullptr},
      {"ID", nullptr},
      {"", nullptr},
  };
  const std::vector<bool SiteOptions::*> all = {
      &SiteOptions::askid,       &SiteOptions::askname,      &SiteOptions::logdate,      &SiteOptions::logtime,
      &SiteOptions::optpractice, &SiteOptions::optcalcoff,   &SiteOptions::optnoshowme,  &SiteOptions::optnoprogress,
      &SiteOptions::optnocorrect, &SiteOptions::optnopass,   &SiteOptions::promptflag,   &SiteOptions::recording,
      &SiteOptions::keeplogid};
  for (const Row& r : rows) {
    o = SiteOptions{};
    EXPECT_TRUE(read(r.item)) << r.item;
    for (bool SiteOptions::*flag : all) EXPECT_EQ(o.*flag, flag == r.flag) << r.item;
  }
  EXPECT_TRUE(messages.empty() && notices.empty());
}

TEST_F(Options, ValuesAreTrimmedAndKeepTheirCapitals) {
  struct Row {
    const char* item;
    std::string SiteOptions::*field;
    const char* value;
  };
  const Row rows[] = {
      {"<prompt>   Save Your Results?  ", &SiteOptions::saveprompt, "Save Your Results?"},
      {"<PROMPT>", &SiteOptions::saveprompt, ""},
      {"<PROMPT LOGIN>  Welcome, Student ", &SiteOptions::loginprompt, "Welcome, Student"},
      {"<keep log id>  Logs/  ", &SiteOptions::logfolder, "Logs/"},
      {"<keep log>   results.log  ", &SiteOptions::logfile, "results.log"},
      {"<id check>ids.txt", &SiteOptions::idlistfile, "ids.txt"},
  };
  put("ids.txt", "AB12\r\n");
  for (const Row& r : rows) {
    o = SiteOptions{};
    read(r.item);
    EXPECT_EQ(o.*(r.field), r.value) << r.item;
  }
  // One log per ID asks for the ID and logs; its folder is not tested here.
  read("<KEEP LOG ID>Logs/");
  EXPECT_TRUE(o.askid && o.recording && o.keeplogid);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Logs"));
  EXPECT_TRUE(messages.empty());
}

// The log test: the file is created, a big one draws a warning, and each
// kind of failure its message; a failed test leaves logging off, even when
// an earlier item had switched it on.
TEST_F(Options, LogTest) {
  struct Row {
    const char* item;
    int failwith;         // the open's error number, 0: the real open
    const char* message;  // after the prefix; empty: none
    bool recording;
  };
  const std::string other =
      "Unfortunately an error occurred trying to access it or create it (Error Number 13). A log file will not be "
      "kept. Please check or delete the vqfile.ini file to correct the problem.";
  const Row rows[] = {
      {"<KEEP LOG>results.log", 0, "", true},
      {"<KEEP LOG>   ", 0, "Unfortunately the file name is illegal. Please change it.", false},
      {"<KEEP LOG>missing/run.log", 0, "Unfortunately there is no such path. Please change the name of the log file.",
       false},
      {"<KEEP LOG>x.log", 52, "Unfortunately the file name is illegal. Please change it.", false},
      {"<KEEP LOG>x.log", 53, "Unfortunately the file name is illegal. Please change it.", false},
      {"<KEEP LOG>x.log", 54, "Unfortunately the file name is illegal. Please change it.", false},
      {"<KEEP LOG>x.log", 76, "Unfortunately there is no such path. Please change the name of the log file.", false},
      {"<KEEP LOG>x.log", 13, other.c_str(), false},
      {"<KEEP LOG>x.log", 6,
       "Unfortunately an error occurred trying to access it or create it (Error Number 6). A log file will not be "
       "kept. Please check or delete the vqfile.ini file to correct the problem.",
       false},
  };
  int failwith = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item + std::to_string(r.failwith));
    messages.clear();
    o = SiteOptions{};
    o.recording = true;  // as an earlier item may have left it
    failwith = r.failwith;
    ReplacedLogOpen replaced(r.failwith == 0 ? std::function<void(const std::string&)>()
                                             : [&](const std::string&) { throw core::FileError(failwith, "replaced"); });
    EXPECT_TRUE(read(r.item));  // the item goes on to its time stamp
    if (*r.message == '\0') {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);  // reported once, no second message
      EXPECT_EQ(messages[0], trainee::logprefix(o.logfile) + r.message);
    }
    EXPECT_EQ(o.recording, r.recording);
    EXPECT_TRUE(questions.empty());
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "results.log"));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "results.log"), 0u);

  // The size warning: above 64000 bytes only, and the file is left alone.
  for (std::size_t size : {64000u, 64001u}) {
    put("big.log", std::string(size, 'x'));
    notices.clear();
    read("<KEEP LOG>big.log");
    EXPECT_EQ(notices, (size > 64000 ? std::vector<std::string>{"The log file big.log is getting rather big. You "
                                                                 "should consider deleting it."}
                                     : std::vector<std::string>{}));
    EXPECT_TRUE(o.recording);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "big.log"), size);
  }
}

// A denied log is opened again 1000 times silently before each question;
// Yes tries again, No gives up: logging off, and the item ends before its
// time stamp.
TEST_F(Options, DeniedLogRetries) {
  struct Row {
    std::vector<bool> answers;
    int freeat;  // the open that succeeds; 0: none
    std::vector<int> opensatquestion;
    bool goeson;
  };
  const Row rows[] = {
      {{false}, 0, {1001}, false},
      {{true, true, true}, 3004, {1001, 2002, 3003}, true},
      {{true, false}, 0, {1001, 2002}, false},
  };
  for (const Row& r : rows) {
    o = SiteOptions{};
    o.recording = true;
    questions.clear();
    answers = r.answers;
    int opens = 0;
    std::vector<int> atquestion;
    dialogs.tryagain = [&](const std::string& q) {
      atquestion.push_back(opens);
      questions.push_back(q);
      return answers[questions.size() - 1];
    };
    ReplacedLogOpen replaced([&](const std::string&) {
      ++opens;
      if (opens != r.freeat) throw core::FileError(opens % 2 == 0 ? core::ErrPermission : core::ErrPathFileAccess, "");
    });
    EXPECT_EQ(read("<KEEP LOG>x.log"), r.goeson);
    EXPECT_EQ(atquestion, r.opensatquestion);
    EXPECT_EQ(questions.front(), PREFIX + DENIED);
    EXPECT_EQ(o.recording, r.goeson);
    EXPECT_FALSE(o.retryflag);
    EXPECT_TRUE(messages.empty());
  }
}

// A log file that the user may not write. Root is denied nothing, so run as
// root the options are read by nobody, to whom the file is given.
TEST_F(Options, ReadOnlyLogFileIsDenied) {
  put("readonly.log", "");
  std::filesystem::permissions(dir_ / "readonly.log", std::filesystem::perms::owner_read);
  answers = {false};
  const int status = testsupport::unprivileged({dir_ / "readonly.log"}, [this] {
    return !read("<KEEP LOG>readonly.log") && questions.size() == 1 && messages.empty() && !o.recording;
  });
  if (status < 0) GTEST_SKIP() << "no unprivileged user to write as";
  EXPECT_EQ(status, 0);
}

TEST_F(Options, IdListTestAndMatch) {
  read("<ID CHECK> missing.txt ");
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Dosavo tried to access the file missing.txt but could not find it. Please check the "
                          "vqfile.ini file and ensure that this is the correct path."}));
  EXPECT_EQ(o.idlistfile, "");
  EXPECT_FALSE(o.askid);  // "<ID CHECK>" is not "<ID>"

  put("ids.txt", "AB12, cd34\r\n  \"Ef,56\"  \r\nAB12 CD34\r\n");
  for (const char* id : {"ab12", "AB12", "CD34", "ef,56", "ab12 cd34"})
    EXPECT_TRUE(trainee::idinlist("ids.txt", id)) << id;
  for (const char* id : {"AB", "AB123", "EF", ""})
    EXPECT_FALSE(trainee::idinlist("ids.txt", id)) << id;
  put("empty.txt", "");
  EXPECT_FALSE(trainee::idinlist("empty.txt", ""));
  EXPECT_THROW(trainee::idinlist("gone.txt", "AB12"), core::FileError);
}

TEST(LogonRules, PerIdLogFileNamesAndRefusedIds) {
  struct Row {
    const char* id;
    bool safe;
    const char* logfile;
  };
  const Row rows[] = {
      {"AB12", true, "C:\\LOGS\\AB12    .LOG"},  // blanks fill the ID to 8
      {"ABCDEFGHIJKLMN", true, "C:\\LOGS\\ABCDEFGH.LOG"},
      {"a/b", false, ""},
      {"a\\b", false, ""},
      {"..", false, ""},
      {"a.b", true, "C:\\LOGS\\a.b     .LOG"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(trainee::safelogid(r.id), r.safe) << r.id;
    EXPECT_EQ(trainee::useridof(r.id).size(), 12u) << r.id;
    if (r.safe) {
      EXPECT_EQ(trainee::idlogfile("C:\\LOGS\\", trainee::useridof(r.id)), r.logfile) << r.id;
    }
  }
}

// O.K. on the logon window: what is refused with which message and title,
// what is kept of the ID, and the menu's caption once the logon goes on.
TEST_F(Options, LogonChecksAndCaption) {
  std::filesystem::create_directory(dir_ / "logs");
  const std::string notfound = "Your ID number was not found in the database";
  const std::string leaves = "Your ID number may not contain \"/\", \"\\\" or \"..\"";
  struct Row {
    const char* options;  // items separated by commas
    const char* list;     // the ID list file's text
    const char* id;       // as typed, blanks at both ends removed
    const char* name;
    std::string refusal;  // empty: accepted
    const char* title;
    const char* caption;  // when accepted
    const char* logfile;  // when accepted with one log per ID
  };
  const Row rows[] = {
      {"<ID>,<NAME>", "", "", "Jo", "You are required to enter a valid ID number", trainee::FORMTITLE, "", ""},
      {"<ID>,<NAME>", "", "AB12", "", "You are required to enter your name", trainee::FORMTITLE, "", ""},
      {"<NAME>", "", "", "Jo Smith", "", "", "Dosavo  ~  Name: Jo Smith", ""},
      {"<ID>,<NAME>", "", "AB12", "Jo", "", "", "Dosavo  ~  User ID: AB12         Name: Jo", ""},
      // the list: whole items in any capitals
      {"<ID>,<ID CHECK>ids.txt", "AB12, CD34\r\nEF56\r\n", "AB", "", notfound, "", "", ""},
      {"<ID>,<ID CHECK>ids.txt", "AB12, CD34\r\nEF56\r\nAB\r\n", "ab", "", "", "", "Dosavo  ~  User ID: ab          ", ""},
      // without "<ID>" the ID is empty, and only an empty item takes it
      {"<NAME>,<ID CHECK>ids.txt", "AB12\r\n", "", "Jo", notfound, "", "", ""},
      {"<NAME>,<ID CHECK>ids.txt", "AB12,,CD34\r\n", "", "Jo", "", "", "Dosavo  ~  Name: Jo", ""},
      // a long ID is checked in full, kept as 12 and logged under 8
      {"<KEEP LOG ID>logs/,<ID CHECK>ids.txt", "ABCDEFGHIJKLMN\r\n", "abcdefghijklmn", "", "", "",
       "Dosavo  ~  User ID: abcdefghijkl", "logs/abcdefgh.LOG"},
      {"<KEEP LOG ID>logs/", "", "AB12", "", "", "", "Dosavo  ~  User ID: AB12        ", "logs/AB12    .LOG"},
      {"<KEEP LOG ID>nofolder/", "", "AB12", "",
       "There was an error trying to write to nofolder/AB12    .LOGPlease check your ID and / or the file vqfile.ini",
       "Error ...", "", ""},
      // an ID that would put its log outside the log folder
      {"<KEEP LOG ID>logs/", "", "../x", "", leaves, trainee::FORMTITLE, "", ""},
      {"<KEEP LOG ID>logs/", "", "a/b", "", leaves, trainee::FORMTITLE, "", ""},
      {"<KEEP LOG ID>logs/", "", "..", "", leaves, trainee::FORMTITLE, "", ""},
      {"<KEEP LOG ID>logs/", "", "a\\b", "", leaves, trainee::FORMTITLE, "", ""},
      // without per-ID logs such an ID is just an ID
      {"<ID>", "", "a/b", "", "", "", "Dosavo  ~  User ID: a/b         ", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.options) + " " + r.id);
    o = SiteOptions{};
    o.recording = true;
    put("ids.txt", r.list);
    std::string options = r.options;
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t comma = options.find(',', at);
      read(options.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      at = comma == std::string::npos ? comma : comma + 1;
    }
    const auto refused = trainee::logon(o, r.id, r.name);
    ASSERT_EQ(refused.has_value(), !r.refusal.empty());
    if (refused) {
      EXPECT_EQ(refused->text, r.refusal);
      EXPECT_EQ(refused->title, r.title);
      continue;
    }
    EXPECT_EQ(trainee::menucaption(o), r.caption);
    EXPECT_EQ(o.userid, trainee::useridof(r.id));
    EXPECT_EQ(o.username, r.name);
    if (*r.logfile != '\0') {
      EXPECT_EQ(o.logfile, r.logfile);
      EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / r.logfile));
    }
  }
  // Only the accepted IDs' logs were made.
  EXPECT_EQ(testsupport::names(dir_ / "logs"), (std::vector<std::string>{"AB12    .LOG", "abcdefgh.LOG"}));
  // Practice: nothing is recorded.
  o.recording = false;
  EXPECT_EQ(trainee::menucaption(o), "Dosavo  ~ Practice Mode");
  // An ID list removed since start-up refuses without a word, the ID kept.
  o = SiteOptions{};
  o.idlistfile = "gone.txt";
  const auto quiet = trainee::logon(o, "AB12", "");
  ASSERT_TRUE(quiet.has_value());
  EXPECT_EQ(quiet->text, "");
  EXPECT_EQ(o.userid, "AB12        ");
}

}  // namespace
