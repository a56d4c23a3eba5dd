// The drug list files: the two index files and the category file, loaded
// as one rebuild's set, and their texts built from a database.
#include <algorithm>
#include <memory>
#include <utility>

#include "core/drug.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/listfile.h"
#include "core/text.h"

namespace core {

namespace {

// One list file as the loader sees it: opened or not. Reading from a file
// that could not be opened fails with error 52, as reading from a file
// number that is not open does. Reads give their error number (0 when they
// succeed) rather than throwing. Only the first failure of a file is
// reported: a count far beyond its entries fails once for every missing
// entry, and the rest of the file is loaded on silently. A missing file
// (which start-up passes over without a message) is reported and then its
// first failed read as well.
class ListSource {
 public:
  explicit ListSource(const std::function<void(int)>& onerror) : onerror_(onerror) {}
  // Opens the file; a failure is reported by its number and loading goes
  // on with the next operation.
  void open(OpenSet::File file, const std::string& name) {
    try {
      if (file.fd < 0) throw FileError(file.error, name);
      reader_ = std::make_unique<ItemReader>(file.fd, name);
    } catch (const FileError& e) {
      if (onerror_) onerror_(e.number());
      if (e.number() != ErrFileNotFound) reported_ = true;
    }
  }
  int item(std::string& out, std::size_t limit = ItemReader::MAX_ITEM) {
    if (!reader_) return ErrBadFileName;
    if (reader_->eof()) return ErrInputPastEnd;
    try {
      out = reader_->item(limit);
    } catch (const FileError& e) {
      return e.number();
    }
    return 0;
  }
  // A number read into a 16-bit integer: rounded (halves to even); a value
  // outside the range is an overflow.
  int number16(std::int16_t& out) {
    std::string text;
    if (const int e = item(text)) return e;
    const double v = val(text);
    if (!(v >= -32768.5 && v <= 32767.5)) return ErrOverflow;
    const long long r = roundeven(v);
    if (r < -32768 || r > 32767) return ErrOverflow;
    out = static_cast<std::int16_t>(r);
    return 0;
  }
  void report(int number) {
    if (number == 0 || reported_) return;
    reported_ = true;
    if (onerror_) onerror_(number);
  }
  void close() { reader_.reset(); }

 private:
  const std::function<void(int)>& onerror_;
  std::unique_ptr<ItemReader> reader_;
  bool reported_ = false;
};

// One read of two numbers, as one entry of an index file: when the first
// fails the second is not read; the entry keeps what was read.
int readpair(ListSource& source, std::int16_t& first, std::int16_t& second) {
  std::int16_t v = 0;
  if (const int e = source.number16(v)) return e;
  first = v;
  if (const int e = source.number16(v)) return e;
  second = v;
  return 0;
}

constexpr auto TOOL_CATEGORIES = static_cast<std::size_t>(MAXCATEGORIES);
constexpr std::size_t CATEGORY_NAME_WIDTH = CATEGORYWIDTH;

}  // namespace

std::string categorycaption(const DrugLists& lists, int k, Cut cut) {
  if (k < 1 || static_cast<std::size_t>(k) >= lists.catname.size()) return {};
  const std::string& name = lists.catname[static_cast<std::size_t>(k)];
  return cut == Cut::Both ? trim(name) : rtrim(name);
}

DrugLists emptydruglists(Build build) {
  DrugLists lists;
  if (build == Build::Tool) {
    lists.catname.assign(TOOL_CATEGORIES + 1, std::string(CATEGORY_NAME_WIDTH, ' '));
    lists.catnum.assign(TOOL_CATEGORIES + 1, 0);
  }
  return lists;
}

namespace {
// The three list files, opened together so that they are one rebuild's.
OpenSet openlistfiles() { return openset({SOLID_INDEX, FLUID_INDEX, CATEGORY_FILE}); }

void readcategories(ListSource& cats, DrugLists& lists, Build build) {
  lists.ncategories = 0;
  cats.report(cats.number16(lists.ncategories));
  if (lists.ncategories < 0) {
    lists.ncategories = 0;
    cats.report(ErrSubscript);
  }
  if (build == Build::Tool) {
    // The tool's table holds 50 categories; further lines are not read.
    if (lists.ncategories > static_cast<std::int16_t>(TOOL_CATEGORIES))
      lists.ncategories = static_cast<std::int16_t>(TOOL_CATEGORIES);
    lists.catname.assign(TOOL_CATEGORIES + 1, std::string(CATEGORY_NAME_WIDTH, ' '));
    lists.catnum.assign(TOOL_CATEGORIES + 1, 0);
  } else {
    lists.catname.assign(static_cast<std::size_t>(lists.ncategories) + 1, std::string());
    lists.catnum.assign(static_cast<std::size_t>(lists.ncategories) + 1, 0);
  }
  const auto nc = static_cast<std::size_t>(lists.ncategories);
  for (std::size_t k = 1; k <= nc; ++k) {
    // A name is 20 characters in the file: a longer one is cut there, so
    // that a file of long names costs no more memory than one of short ones.
    std::string name;
    int e = cats.item(name, CATEGORY_NAME_WIDTH);
    if (e == 0) {
      lists.catname[k] = build == Build::Tool ? fixwidth(name, CATEGORY_NAME_WIDTH) : rtrim(name);
      e = cats.number16(lists.catnum[k]);
    }
    cats.report(e);
  }
  cats.close();
}
}  // namespace

void loaddruglists(DrugLists& lists, Build build, const std::function<void(int)>& onerror) {
  // The three files are one rebuild's: the old ones, or the new ones that
  // the tool's note names when its rebuild was cut off.
  OpenSet set = openlistfiles();
  lists = DrugLists{};
  ListSource solid(onerror), fluid(onerror);
  solid.open(set.take(0), SOLID_INDEX);
  fluid.open(set.take(1), FLUID_INDEX);
  solid.report(solid.number16(lists.ntablets));
  fluid.report(fluid.number16(lists.nfluids));
  // A negative count cannot size a list: it is out of range and counts as
  // no entry at all.
  for (auto [count, source] : {std::pair{&lists.ntablets, &solid}, std::pair{&lists.nfluids, &fluid}})
    if (*count < 0) {
      *count = 0;
      source->report(ErrSubscript);
    }
  const auto nt = static_cast<std::size_t>(lists.ntablets);
  const auto nf = static_cast<std::size_t>(lists.nfluids);
  lists.selected.assign(std::max(nt, nf) + 1, 0);
  lists.tabrec.assign(nt + 1, 0);
  lists.tabcat.assign(nt + 1, 0);
  lists.fluidrec.assign(nf + 1, 0);
  lists.fluidcat.assign(nf + 1, 0);
  for (std::size_t i = 1; i <= nt; ++i) solid.report(readpair(solid, lists.tabrec[i], lists.tabcat[i]));
  for (std::size_t i = 1; i <= nf; ++i) fluid.report(readpair(fluid, lists.fluidrec[i], lists.fluidcat[i]));
  solid.close();
  fluid.close();
  ListSource cats(onerror);
  cats.open(set.take(2), CATEGORY_FILE);
  readcategories(cats, lists, build);
}

void loadcategories(DrugLists& lists, Build build, const std::function<void(int)>& onerror) {
  OpenSet set = openlistfiles();
  ListSource cats(onerror);
  cats.open(set.take(2), CATEGORY_FILE);
  readcategories(cats, lists, build);
}

namespace {

std::string indextext(const std::vector<drugrecord>& database, bool (*listed)(const drugrecord&)) {
  std::string body;
  long count = 0;
  ItemWriter w;
  for (std::size_t i = 0; i < database.size(); ++i) {
    if (!listed(database[i])) continue;
    ++count;
    body += w.number(static_cast<long long>(i + 1)).number(database[i].category).line();
  }
  std::string out = count > 0 ? w.number(count).line() : w.line();
  return out + body;
}

}  // namespace

IndexTexts buildindextexts(const std::vector<drugrecord>& database,
                           const std::vector<std::string>& catname,
                           const std::vector<std::int16_t>& catnum) {
  IndexTexts t;
  t.solid = indextext(database, issolid);
  t.fluid = indextext(database, isfluid);
  std::string body;
  long count = 0;
  ItemWriter w;
  const std::size_t n = std::min(catname.size(), catnum.size());
  for (std::size_t k = 1; k < n; ++k) {
    // Category numbers start at 1; an unused entry of the table holds 0.
    if (catnum[k] < 1) continue;
    const bool used = std::any_of(database.begin(), database.end(),
                                  [&](const drugrecord& d) { return d.category == catnum[k]; });
    if (!used) continue;
    // A double quote would end the name early when the file is read back,
    // so it is written as a single quote.
    std::string name = fixwidth(catname[k], CATEGORY_NAME_WIDTH);
    std::replace(name.begin(), name.end(), '"', '\'');
    ++count;
    body += w.text(name).number(catnum[k]).line();
  }
  t.categories = w.number(count).line() + body;
  return t;
}

void writeindexfiles(const IndexTexts& texts) {
  // The three files go together: a failure leaves all three as they were,
  // so the lists never disagree with one another.
  writewholefiles({{SOLID_INDEX, texts.solid}, {FLUID_INDEX, texts.fluid}, {CATEGORY_FILE, texts.categories}});
}

}  // namespace core
