/*
 * Checks batch question generation. planbatch turns the count box text and the document's question
 * counters into a plan, and runbatch makes each question through makequestion. After each store,
 * runbatch calls back so the fixture records the document's current record and question number.
 * Scripted or seeded random draws make the kind draw and the question's own draws predictable. A
 * write fault shows that a batch is stored as one write: on failure, the counters, the captured
 * records and the file stay as they were.
 */
#include <gtest/gtest.h>

#include "tests/core/support.h"

#include "authoring/model/generate.h"
#include "core/askagain.h"
#include "core/generators.h"
#include "core/text.h"
#include "tests/authoring/twodrugs.h"

using namespace authoring;

namespace {

// A tool's core state on a database of one tablet drug (category 1) and
// one fluid drug (category 2).
class Generation : public testsupport::TempFolder {
 protected:
  // Shared with the document: numquest and qno below are references into doc, so tests set and
  // read its counters directly.
  core::CoreState state;
  TestDocument doc;
  std::int16_t& numquest = doc.numquest;
  std::int16_t& qno = doc.qno;
  // Filled in order by run's callback: a copy of doc.rec and the qno it was stored at, once per
  // stored question.
  std::vector<core::testrecord> stored;
  std::vector<std::int16_t> storedat;

  // Each list keeps a placeholder at index 0 and entries follow from 1. The tablet is record 1 in
  // category 1 and the fluid is record 2 in category 2. Category names are padded to 20
  // characters.
  void SetUp() override {
    TempFolder::SetUp();
    state.build = core::Build::Tool;
    state.tables = core::filledtables();
    tooltest::writetwodrugs();
    auto& l = state.lists;
    l.ncategories = 2;
    l.catname = {"", core::fixwidth("Analgesics", 20), core::fixwidth("Antibiotics", 20)};
    l.catnum = {0, 1, 2};
    l.ntablets = 1;
    l.tabrec = {0, 1};
    l.tabcat = {0, 1};
    l.nfluids = 1;
    l.fluidrec = {0, 2};
    l.fluidcat = {0, 2};
  }
  // ticked filters categories for makequestion; fresh is passed to planbatch and decides where
  // numbering starts.
  BatchEnd run(const std::string& box, std::vector<int> kinds, std::function<bool(int)> ticked, bool fresh) {
    const BatchPlan plan = planbatch(box, numquest, qno, fresh);
    return runbatch(
        doc, plan, kinds, [&](int kind) { return makequestion(state, kind, ticked); },
        [&] {
          stored.push_back(doc.rec);
          storedat.push_back(qno);
        });
  }
  // Category filter that accepts every category.
  static bool all(int) { return true; }
};

// Not fresh, so the batch starts from numquest 4: the one question becomes 5 and qno follows it.
// The question gets a leading CRLF and is padded to 800 characters, and the answer to 12. All five
// scripted draws are consumed.
TEST_F(Generation, TheKindIsDrawnFirstAndTheQuestionIsStoredAsTheBoxesHoldIt) {
  // 0.1 of two kinds picks the first (metric); then litres to millilitres, 250.
  testsupport::Script s{0.1f, 0.0f, 0.0f, 0.5f, 0.002495f};
  numquest = 4;
  qno = 2;
  const BatchEnd end = run("1", {1, 4}, all, false);
  ASSERT_EQ(end.made, 1);
  EXPECT_EQ(numquest, 5);
  EXPECT_EQ(qno, 5);
  EXPECT_EQ(stored[0].question, core::fixwidth("\r\nConvert 0.25 litres to millilitres.", 800));
  EXPECT_EQ(stored[0].answer, core::fixwidth("250", 12));
  EXPECT_EQ(stored[0].help.substr(0, 38), "To convert 0.25 litres to millilitres\r");
  EXPECT_EQ(s.random.left(), 0u);
}

// Replays seed 5 by hand: one rnd for the kind draw, then ivquestion. The stored text equals CRLF
// plus ivquestion's text, which lacks that break itself.
TEST_F(Generation, TheDropRateQuestionIsGivenItsLeadingLineBreak) {
  testsupport::Seeded seeded(5u);
  run("1", {4}, all, true);
  ASSERT_EQ(stored.size(), 1u);
  // The same draws straight from the generator: the kind draw, then the question.
  core::SystemRandom again(5u);
  core::setrng(&again);
  core::rng().rnd();
  std::string question, help;
  double answer = 0;
  std::int16_t volume = 0, factor = 0;
  float hours = 0;
  ASSERT_TRUE(core::ivquestion(question, answer, volume, hours, factor, help));
  EXPECT_NE(question.substr(0, 2), "\r\n");
  EXPECT_EQ(stored[0].question, core::fixwidth("\r\n" + question, 800));
  EXPECT_EQ(stored[0].answer, core::fixwidth(core::numtext(answer), 12));
}

// Only category 1 is ticked, so the fluid kind has no candidate. The tablet question made before
// it is still stored and counted.
TEST_F(Generation, QuestionsMadeBeforeAFailureStay) {
  // A tablet question, then a fluid one without candidate.
  testsupport::Script s{0.1f, 0.0f, 0.0f, 0.5f, 0.9f};
  numquest = qno = 3;
  const BatchEnd end = run("4", {2, 3}, [](int c) { return c == 1; }, false);
  EXPECT_EQ(end.message,
            "Sorry no fluid dosage questions could be constructed using the question categories selected from the "
            "menu bar.");
  EXPECT_EQ(end.made, 1);
  EXPECT_EQ(numquest, 4);
  EXPECT_EQ(qno, 4);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(core::trim(stored[0].question).substr(0, 44), "\r\nA client is ordered 1 gram of Paracetamol.");
  // The batch is one write: when it fails, none of its questions is stored
  // and the test is as it was.
  const std::string before = get("test.tmp");
  testsupport::Seeded seeded(3u);
  core::WriteFaults full;
  full.recordafter = 3000;
  full.error = ENOSPC;
  core::setwritefaults(full);
  EXPECT_THROW(run("3", {1}, all, false), core::FileError);
  core::setwritefaults({});
  EXPECT_EQ(numquest, 4);
  EXPECT_EQ(qno, 4);
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(get("test.tmp"), before);
}

// Cases that read as follows. An empty or "0" box gives 1. Blanks are dropped, so " 5" gives 5 and
// "2 3" gives 23. With 97 questions, 5 is cut to 2 so the test stops at 99. At 99, the count is 0.
TEST(BatchPlan, CountBoxAndTheLimitOf99) {
  struct Case {
    std::string box;
    std::int16_t numquest, qno;
    bool fresh;
    long count;
    bool cut;
    std::int16_t start;
  };
  const Case cases[] = {
      {"", 1, 1, true, 1, false, 0},     {"0", 1, 1, true, 1, false, 0},  {" 5", 1, 1, true, 5, false, 0},
      {"5", 1, 1, false, 5, false, 1},   {"5", 2, 1, true, 5, false, 2},  {"5", 97, 40, false, 2, true, 97},
      {"5", 99, 99, false, 0, true, 99}, {"1", 98, 98, false, 1, false, 98},
      {"99", 1, 1, true, 99, false, 0},  {"2 3", 1, 1, true, 23, false, 0},
  };
  for (const Case& c : cases) {
    const BatchPlan p = planbatch(c.box, c.numquest, c.qno, c.fresh);
    EXPECT_EQ(p.count, c.count) << c.box << " " << c.numquest;
    EXPECT_EQ(p.cut, c.cut) << c.box << " " << c.numquest;
    EXPECT_EQ(p.numquest, c.start) << c.box << " " << c.numquest;
  }
}

}  // namespace
