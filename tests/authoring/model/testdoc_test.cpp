#include "authoring/model/testdoc.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "authoring/model/drugdatabase.h"
#include "core/filefaults.h"
#include "core/files.h"
#include "core/text.h"
#include "tests/authoring/model/drugs.h"
#include "tests/authoring/model/records.h"
#include "tests/core/support.h"

namespace {

using authoring::TestDocument;
using authoring::TestHeader;
namespace fs = std::filesystem;

using recordtext::blanks;
using recordtext::item;
using recordtext::UNTITLED;

class Document : public testsupport::TempFolder {
 protected:
  // A test file of n questions "Q1" … "Qn" with answers "1" … "n", open in
  // the document at question 1.
  std::string build(int n) {
    std::string bytes = UNTITLED;
    for (int k = 1; k <= n; ++k) bytes += item("Q" + std::to_string(k), "", std::to_string(k));
    put("t.vqt", bytes);
    doc.opentest("t.vqt");
    doc.qno = 1;
    doc.readquestion();
    return bytes;
  }
  TestDocument doc;
};

TEST_F(Document, HeaderAndQuestionsAreWrittenAsWholeRecords) {
  TestHeader& h = doc.header;
  h.untitled();
  doc.writeheader();
  EXPECT_EQ(get("test.tmp"), UNTITLED);
  // Blanks at both ends go, line breaks and Windows-1252 letters stay; every
  // store of question 1 is record 2, whatever the boxes hold.
  doc.storequestion("  Dose \xB5g?\r\nTwo lines ", "\r\nStep 1 ", " 2.5 ");
  EXPECT_EQ(get("test.tmp"), UNTITLED + item("Dose \xB5g?\r\nTwo lines", "\r\nStep 1", "2.5"));
  doc.storequestion("", "", "");
  EXPECT_EQ(get("test.tmp"), UNTITLED + item(""));

  // A long title keeps its first 40 characters after the leading blanks; the
  // instructions always start at character 201; the flag is "1".
  h.testtitle = "   " + std::string(45, 'T');
  h.testdescription = "Short";
  h.testinstructions = std::string(600, 'i');
  h.includeinmenu = 1;
  doc.writeheader();
  EXPECT_EQ(get("test.tmp"), item(std::string(40, 'T'), "Short" + blanks(195) + std::string(600, 'i'), "1") +
                                 item(""));
  doc.readquestion();
  EXPECT_EQ(doc.rec.encode(), item(""));

  // The description dialog's values: blanks at both ends go (line breaks
  // stay), each text fitted to its field.
  h.take("  Week 3  ", " About doses ", "\r\nRead.\r\n ", false);
  EXPECT_EQ(h.testtitle, core::fixwidth("Week 3", 40));
  EXPECT_EQ(h.testdescription, core::fixwidth("About doses", 200));
  EXPECT_EQ(h.testinstructions, core::fixwidth("\r\nRead.\r\n", 1000));
  EXPECT_EQ(h.includeinmenu, 0);
  h.take(std::string(45, 'T'), std::string(250, 'd'), "i", true);
  EXPECT_EQ(h.record().encode(), item(std::string(40, 'T'), std::string(200, 'd') + "i", "1"));

  // A full disk as the editor starts leaves no empty working file behind.
  fs::remove(dir_ / "test.tmp");
  core::WriteFaults full;
  full.recordafter = 0;
  full.error = ENOSPC;
  core::setwritefaults(full);
  EXPECT_THROW(doc.newtest(), core::FileError);
  core::setwritefaults({});
  EXPECT_FALSE(fs::exists(dir_ / "test.tmp"));
}

TEST_F(Document, NavigationStaysWithinTheTest) {
  const std::string five = build(5);
  doc.previous();  // from question 1 to the last
  EXPECT_EQ(doc.qno, 5);
  EXPECT_EQ(doc.rec.encode(), item("Q5", "", "5"));
  // Next on the last question writes an empty question 6.
  ASSERT_TRUE(doc.next());
  EXPECT_EQ(doc.qno, 6);
  EXPECT_EQ(doc.numquest, 6);
  EXPECT_EQ(get("t.vqt"), five + item(""));
  EXPECT_EQ(doc.rec.encode(), item(""));
  doc.qno = 2;
  ASSERT_TRUE(doc.next());
  EXPECT_EQ(doc.rec.encode(), item("Q3", "", "3"));

  build(99);
  doc.qno = 7;
  doc.backten();
  EXPECT_EQ(doc.qno, 1);
  doc.backten();
  EXPECT_EQ(doc.qno, 1);
  doc.forwardten();
  EXPECT_EQ(doc.qno, 11);
  EXPECT_EQ(doc.rec.encode(), item("Q11", "", "11"));
  doc.qno = 95;
  doc.forwardten();
  EXPECT_EQ(doc.qno, 99);
  EXPECT_EQ(doc.rec.encode(), item("Q99", "", "99"));
  EXPECT_EQ(fs::file_size(dir_ / "t.vqt"), 201200u);

  // The question count is 16-bit: past question 32767 nothing is added.
  doc.qno = doc.numquest = authoring::MAXQUESTIONS;
  EXPECT_FALSE(doc.canaddquestion());
  EXPECT_FALSE(doc.next());
  EXPECT_EQ(doc.qno, 32767);
  EXPECT_EQ(fs::file_size(dir_ / "t.vqt"), 201200u);
}

TEST_F(Document, DeletingRewritesTheFileWithoutTheQuestion) {
  const std::string head = UNTITLED;
  auto q = [](int k) { return item("Q" + std::to_string(k), "", std::to_string(k)); };
  build(5);
  doc.qno = 3;
  doc.deletequestion();
  EXPECT_EQ(get("t.vqt"), head + q(1) + q(2) + q(4) + q(5));
  EXPECT_EQ(doc.qno, 3);
  EXPECT_EQ(doc.numquest, 4);
  EXPECT_EQ(doc.rec.encode(), q(4));
  EXPECT_TRUE(doc.changed());

  build(5);
  doc.qno = 5;
  doc.deletequestion();
  EXPECT_EQ(get("t.vqt"), head + q(1) + q(2) + q(3) + q(4));
  EXPECT_EQ(doc.qno, 4);
  EXPECT_EQ(doc.numquest, 4);

  // The only question: the file keeps its header, the test one empty question.
  build(1);
  doc.deletequestion();
  EXPECT_EQ(get("t.vqt"), head);
  EXPECT_EQ(doc.qno, 1);
  EXPECT_EQ(doc.numquest, 1);
  EXPECT_EQ(doc.rec.encode(), item(""));
  // Nothing but the test file and its editing lock is left in the folder.
  EXPECT_EQ(testsupport::names(dir_), (std::vector<std::string>{".t.vqt.lock", "t.vqt"}));

  // A trailing part record is dropped; records the file lacks come back blank.
  EXPECT_EQ(authoring::withoutquestion(head + q(1) + q(2) + "xyz", 1, 2), head + q(2));
  EXPECT_EQ(authoring::withoutquestion(head + q(1), 1, 3), head + item("") + item(""));
}

TEST_F(Document, ADeletionThatFailsPartWayLeavesTheTestWhole) {
  const std::string bytes = build(5);
  doc.qno = 2;
  core::failwholewritesafter(3 * 2012 + 100);
  EXPECT_THROW(doc.deletequestion(), core::FileError);
  core::failwholewritesafter(std::nullopt);
  EXPECT_EQ(get("t.vqt"), bytes);
  EXPECT_EQ(doc.qno, 2);
  EXPECT_EQ(doc.numquest, 5);
  EXPECT_FALSE(doc.changed());
  EXPECT_EQ(testsupport::names(dir_), (std::vector<std::string>{".t.vqt.lock", "t.vqt"}));
  doc.rec = core::testrecord::blank();

  // A store, an added question, a header and a batch cut off by a kill:
  // the trainee program reads the test as it was meanwhile, and opening it
  // in the editor puts it back.
  struct Cut {
    const char* what;
    std::size_t after;
    std::function<void(TestDocument&)> step;
  };
  const std::vector<Cut> cuts{
      {"a store", 1000, [](TestDocument& d) { d.storequestion("New", "", "9"); }},
      {"an added question", 1000, [](TestDocument& d) { d.qno = 5; d.next(); }},
      {"the header", 1000, [](TestDocument& d) { d.header.take("New title", "", "", true); d.writeheader(); }},
      {"a batch", 2500, [](TestDocument& d) {
         const core::testrecord r = core::testrecord::item("New", "", "9");
         d.storequestions({{2, r}, {6, r}, {7, r}});
       }},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    const std::string five = build(5);
    doc.qno = 2;
    core::WriteFaults kill;
    kill.recordcut = cut.after;
    core::setwritefaults(kill);
    EXPECT_THROW(cut.step(doc), core::FileError);
    core::setwritefaults({});
    const core::testhead head = core::readtestheader("t.vqt");
    EXPECT_EQ(head.header.encode() + core::readtestrecord("t.vqt", 3).encode(), five.substr(0, 2012) + five.substr(2 * 2012, 2012));
    EXPECT_EQ(head.questions, 5);
    doc.opentest("t.vqt");
    EXPECT_EQ(get("t.vqt"), five);
    EXPECT_EQ(testsupport::names(dir_), (std::vector<std::string>{".t.vqt.lock", "t.vqt"}));
  }
  doc.qno = 2;
  doc.numquest = 5;
  doc.rec = core::testrecord::blank();
  // A move whose read fails stays on the question shown.
  doc.filename = "sub";
  fs::create_directories(dir_ / "sub");
  for (auto move : {&TestDocument::previous, &TestDocument::backten, &TestDocument::forwardten}) {
    EXPECT_THROW((doc.*move)(), core::FileError);
    EXPECT_EQ(doc.qno, 2);
  }
  EXPECT_EQ(doc.rec.encode(), item(""));

  // A store into a folder that is gone fails with its number and writes nothing.
  doc.filename = (dir_ / "gone" / "t.vqt").string();
  try {
    doc.storequestion("Q", "", "1");
    ADD_FAILURE();
  } catch (const core::FileError& e) {
    EXPECT_EQ(e.number(), 76);
  }
}

}  // namespace

namespace {
// One editor's turn that another program's change may refuse: nothing is
// written, and the editor counts the file again. 1 when refused.
template <typename Editor, typename Step>
int refused(Editor& e, Step step) {
  try {
    step();
  } catch (const core::FileChanged&) {
    e.reload();
    return 1;
  }
  return 0;
}

// An editor refused because another holds the file: nothing is read or
// written. 1 when refused; the machine named is this one.
int inuse(const std::function<void()>& step) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  try {
    step();
  } catch (const core::FileInUse& e) {
    return e.machine() == host && e.number() == 70 ? 1 : 2;
  }
  return 0;
}

// What a program that takes no editing lock opens (a folder without
// locks, a program of another make): it is kept out by the stamp alone.
template <typename Open>
auto withoutlocks(Open open) {
  testsupport::lockerror(ENOLCK);
  auto opened = open();
  core::setwritefaults({});
  return opened;
}

// The drug editor leaves the record shown with the form holding typed,
// answering Yes to saving, and shows the next one as the window does.
int leavedrug(authoring::DrugDatabase& db, authoring::Move to, const core::drugrecord& typed) {
  const core::DrugLists t = drugtest::table({{"Cat 1", 1}, {"Cat 2", 2}});
  const auto told = db.leave(to, authoring::formof(typed, t), t, [] { return true; });
  for (const auto& p : told)
    EXPECT_EQ(p.text, "The drug could not be saved (error 75: another program changed the file). " + authoring::CHANGEDREAD);
  db.drug = authoring::recordof(authoring::formof(db.drug, t), db.drug, t);
  db.shown();
  return static_cast<int>(told.size());
}
core::drugrecord gentamicin() {
  core::drugrecord d = drugtest::drug(10);
  d.genericname = core::fixwidth("Gentamicin", 30);
  return d;
}

// A second process that holds what hold takes until it is killed (its
// locks go with it), as a copy of the tool on another seat does.
struct Holder {
  pid_t child = -1;
  bool held = false;
  explicit Holder(const std::function<void()>& hold) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    if ((child = ::fork()) == 0) {
      ::close(ready[0]);
      try {
        hold();
      } catch (...) {
        ::_exit(1);  // the pipe closes unwritten: not held
      }
      if (::write(ready[1], "h", 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    char c = 0;
    ::close(ready[1]);
    held = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~Holder() {
    if (child <= 0) return;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
};
}  // namespace

// Two teachers on one folder. Each editor holds the editing lock of the
// file it edits (and of its working file), so a second editor, in this
// program or another process, is refused before it reads or writes, and
// a teacher starting a new test gets a working file of their own. Behind
// the lock, a program that takes none is kept out by the stamp: a write by
// record number into a file changed since it was counted is refused and
// the file counted again, so the typed work lands on its own record on the
// next try. No question or drug is lost, none is written blank.
TEST_F(Document, TwoEditorsOnOneFolderLoseNothing) {
  auto questions = [](std::initializer_list<int> ks) {
    std::string out = UNTITLED;
    for (int k : ks) out += item("Q" + std::to_string(k), "", std::to_string(k));
    return out;
  };
  auto at = [](int q) {
    TestDocument d;
    d.opentest("t.vqt");
    d.qno = static_cast<std::int16_t>(q);
    d.readquestion();
    return d;
  };
  auto unlockedat = [&](int q) { return withoutlocks([&] { return at(q); }); };
  auto drugat = [](long r) {
    authoring::DrugDatabase db;
    db.opendatabase();
    db.currec = r;
    db.readcurrent();
    db.shown();
    return db;
  };
  const std::string twelve = drugtest::records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const std::string five = questions({1, 2, 3, 4, 5});
  struct Row {
    const char* order;
    const char* file;
    std::string before;
    std::function<int()> run;  // the turns; gives the number refused
    std::string after;
  };
  const std::vector<Row> rows = {
      {"both add a question: B's open is refused, A in another process or this one", "t.vqt", five,
       [&] {
         {
           const Holder other([&] { static const TestDocument held = at(5); });
           EXPECT_EQ(other.held + inuse([&] { at(5); }), 2);
         }
         TestDocument a = at(5);  // no stale lock once the other is killed
         const int n = inuse([&] { at(5); });
         a.next();
         a.storequestion("A6", "", "6");
         return n;
       },
       five + item("A6", "", "6")},
      {"two teachers start new tests at once", "test.tmp", "",
       [&] {
         TestDocument a, b;
         a.newtest();
         a.storequestion("A1", "", "1");
         a.next();
         b.newtest();  // test.tmp is A's: B gets a working file of its own
         EXPECT_EQ(b.filename, "test2.tmp");
         b.storequestion("B1", "", "1");
         a.storequestion("A2", "", "2");
         EXPECT_EQ(get("test2.tmp"), UNTITLED + item("B1", "", "1"));
         b.leave();  // removed as its editor closes; A's stays
         EXPECT_FALSE(fs::exists(dir_ / "test2.tmp"));
         return inuse([&] { TestDocument c; c.opentest("test.tmp"); });
       },
       UNTITLED + item("A1", "", "1") + item("A2", "", "2")},
      {"Save As onto a test another editor holds writes nothing", "t.vqt", five,
       [&] {
         const TestDocument a = at(2);
         TestDocument b;
         b.savename = "t.vqt";
         return inuse([&] { b.savefile({"B1", "", "1"}); });
       },
       five},
      {"B (no lock) stores its question 3 after A deleted question 2", "t.vqt", five,
       [&] {
         TestDocument a = at(2), b = unlockedat(3);
         a.deletequestion();
         const int n = refused(b, [&] { b.storequestion("Q3 edited", "", "3"); });
         return n + refused(b, [&] { b.storequestion("Q3 edited", "", "3"); });
       },
       questions({1}) + item("Q3 edited", "", "3") + item("Q4", "", "4") + item("Q5", "", "5")},
      {"B (no lock), counting five, deletes question 1 after A deleted twice", "t.vqt", five,
       [&] {
         // B holds the file it counted, so its inode number cannot come back.
         TestDocument a = at(5), b = unlockedat(1);
         a.deletequestion();
         a.deletequestion();
         const int n = refused(b, [&] { b.deletequestion(); });
         return n + refused(b, [&] { b.deletequestion(); });
       },
       questions({2, 3})},
      {"A and B (no lock) store question 5, same record, same length", "t.vqt", five,
       [&] {
         TestDocument a = at(5), b = unlockedat(5);
         a.storequestion("A5", "", "5");
         const int n = refused(b, [&] { b.storequestion("B5", "", "5"); });
         EXPECT_EQ(b.qno, 6);  // its question was written over: B's goes after the last
         return n + refused(b, [&] { b.storequestion("B5", "", "5"); });
       },
       questions({1, 2, 3, 4}) + item("A5", "", "5") + item("B5", "", "5")},
      {"B (no lock) edits the last question after A deleted question 1", "t.vqt", five,
       [&] {
         TestDocument a = at(1), b = unlockedat(5);
         a.deletequestion();
         const int n = refused(b, [&] { b.storequestion("Q5 edited", "", "5"); });
         EXPECT_EQ(b.qno, 4);  // the last question still, one place up
         EXPECT_EQ(b.numquest, 4);
         return n + refused(b, [&] { b.storequestion("Q5 edited", "", "5"); });
       },
       questions({2, 3, 4}) + item("Q5 edited", "", "5")},
      {"B (no lock) edits question 3, which A deleted", "t.vqt", five,
       [&] {
         TestDocument a = at(3), b = unlockedat(3);
         a.deletequestion();
         const int n = refused(b, [&] { b.storequestion("Q3 edited", "", "3"); });
         EXPECT_EQ(b.qno, 5);  // a new question after the last
         return n + refused(b, [&] { b.storequestion("Q3 edited", "", "3"); });
       },
       questions({1, 2, 4, 5}) + item("Q3 edited", "", "3")},
      {"B (no lock) writes the header, then stores, after A deleted question 1", "t.vqt", five,
       [&] {
         TestDocument a = at(1), b = unlockedat(3);
         a.deletequestion();
         b.header.take("Week 3", "", "", true);
         b.writeheader();  // the header never moves: written, but the file stays changed
         const int n = refused(b, [&] { b.storequestion("Q3 edited", "", "3"); });
         EXPECT_EQ(core::rtrim(b.header.testtitle), "Week 3");
         return n + refused(b, [&] { b.storequestion("Q3 edited", "", "3"); });
       },
       item("Week 3", "", "1") + item("Q2", "", "2") + item("Q3 edited", "", "3") + item("Q4", "", "4") +
           item("Q5", "", "5")},
      {"a second drug editor is refused, in this process or another", "VQDBASE.FIL", twelve,
       [&] {
         auto second = [] { authoring::DrugDatabase b; b.claim(); };
         {
           const Holder other([] { static authoring::DrugDatabase held; held.claim(); });
           EXPECT_EQ(other.held + inuse(second), 2);
         }
         authoring::DrugDatabase a = drugat(10);
         EXPECT_TRUE(a.claim());
         const int n = inuse(second);
         leavedrug(a, authoring::Move::Next, gentamicin());
         return n;
       },
       drugtest::records({1, 2, 3, 4, 5, 6, 7, 8, 9}) + gentamicin().encode() + drugtest::records({11, 12})},
      {"A deletes drug 3 and B (no lock) saves record 10", "VQDBASE.FIL", twelve,
       [&] {
         authoring::DrugDatabase a = drugat(3), b = drugat(10);
         a.claim();
         a.deletecurrent();
         const int n = leavedrug(b, authoring::Move::Next, gentamicin());
         return n + leavedrug(b, authoring::Move::Next, gentamicin());
       },
       drugtest::records({1, 2, 4, 5, 6, 7, 8, 9}) + gentamicin().encode() + drugtest::records({11, 12})},
      {"B (no lock) appends a drug after A deleted drug 3", "VQDBASE.FIL", twelve,
       [&] {
         authoring::DrugDatabase a = drugat(3), b = drugat(12);
         int n = leavedrug(b, authoring::Move::Next, drugtest::drug(12));  // to a new record, 13
         a.deletecurrent();
         n += leavedrug(b, authoring::Move::Previous, drugtest::drug(13));
         EXPECT_EQ(b.reccount, 12);
         n += leavedrug(b, authoring::Move::Previous, drugtest::drug(13));
         return n;
       },
       drugtest::records({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.order);
    put(row.file, row.before);
    // Written long ago, so that a write now is seen by its time too.
    fs::last_write_time(dir_ / row.file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(row.run(), 1);
    EXPECT_EQ(get(row.file), row.after);
    fs::remove(dir_ / row.file);
    // Every editor has let go: no lock file is left behind.
    for (const std::string& name : testsupport::names(dir_)) EXPECT_EQ(name.find(".lock"), std::string::npos) << name;
  }
}
