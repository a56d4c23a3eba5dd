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
  ListSource(const ListErrors& onerror, const char* name) : onerror_(onerror), name_(name) {}
  // Opens the file; a failure is reported by its number and loading goes
  // on with the next operation.
  void open(OpenSet::File file) {
    try {
      if (file.fd < 0) throw FileError(file.error, name_);
      reader_ = std::make_unique<ItemReader>(file.fd, name_);
    } catch (const FileError& e) {
      if (onerror_) onerror_(e.number(), name_);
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
    return tonumber16(text, out);
  }
  // The count on the first line. Text where the count should stand (a word,
  // or a mark that an editor put before it) cannot be read as one: that is
  // a type mismatch, and toend is set, for the entries to be read up to the
  // end of the file. An empty line is the count 0.
  int count16(std::int16_t& out, bool& toend) {
    std::string text;
    out = 0;
    toend = false;
    if (const int e = item(text)) return e;
    if (!startsanumber(text)) {
      toend = true;
      return ErrTypeMismatch;
    }
    return tonumber16(text, out);
  }
  // No further item to read.
  bool atend() { return !reader_ || reader_->eof(); }
  void report(int number) {
    if (number == 0 || reported_) return;
    reported_ = true;
    if (onerror_) onerror_(number, name_);
  }
  void close() { reader_.reset(); }

 private:
  static int tonumber16(const std::string& text, std::int16_t& out) {
    const double v = val(text);
    if (!(v >= -32768.5 && v <= 32767.5)) return ErrOverflow;
    const long long r = roundeven(v);
    if (r < -32768 || r > 32767) return ErrOverflow;
    out = static_cast<std::int16_t>(r);
    return 0;
  }
  // Empty, or beginning (after blanks) with a sign, a point or a digit that
  // leads to a digit.
  static bool startsanumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return true;
    if (text[i] == '-' || text[i] == '+') ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  }
  const ListErrors& onerror_;
  const char* name_;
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

// The count of a list file. A negative one cannot size a list: it is out
// of range and counts as no entry at all. With toend the count could not be
// read, and the entries are read up to the end of the file instead.
std::int16_t readcount(ListSource& source, bool& toend) {
  std::int16_t count = 0;
  source.report(source.count16(count, toend));
  if (count < 0) {
    count = 0;
    source.report(ErrSubscript);
  }
  return count;
}

// Whether entry i (from 1) is still to be read: up to the count, or with
// toend while the file holds more and the list has room.
bool anotherentry(ListSource& source, std::size_t i, std::size_t count, bool toend, std::size_t most) {
  return toend ? i <= most && !source.atend() : i <= count;
}

void readindex(ListSource& source, std::int16_t& n, std::vector<std::int16_t>& rec, std::vector<std::int16_t>& cat) {
  bool toend = false;
  n = readcount(source, toend);
  const auto count = static_cast<std::size_t>(n);
  rec.assign(count + 1, 0);
  cat.assign(count + 1, 0);
  for (std::size_t i = 1; anotherentry(source, i, count, toend, INT16_MAX); ++i) {
    if (i >= rec.size()) {
      rec.push_back(0);
      cat.push_back(0);
      n = static_cast<std::int16_t>(i);
    }
    source.report(readpair(source, rec[i], cat[i]));
  }
  source.close();
}

void readcategories(ListSource& cats, DrugLists& lists, Build build) {
  bool toend = false;
  lists.ncategories = readcount(cats, toend);
  // The tool's table holds 50 categories; further lines are not read.
  const std::size_t most = build == Build::Tool ? TOOL_CATEGORIES : static_cast<std::size_t>(INT16_MAX);
  lists.ncategories = static_cast<std::int16_t>(std::min(static_cast<std::size_t>(lists.ncategories), most));
  const std::size_t size = build == Build::Tool ? TOOL_CATEGORIES : static_cast<std::size_t>(lists.ncategories);
  const std::string blank = build == Build::Tool ? std::string(CATEGORY_NAME_WIDTH, ' ') : std::string();
  lists.catname.assign(size + 1, blank);
  lists.catnum.assign(size + 1, 0);
  const auto nc = static_cast<std::size_t>(lists.ncategories);
  for (std::size_t k = 1; anotherentry(cats, k, nc, toend, most); ++k) {
    if (k >= lists.catname.size()) {
      lists.catname.push_back(blank);
      lists.catnum.push_back(0);
    }
    if (k > nc) lists.ncategories = static_cast<std::int16_t>(k);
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

void loadlistfiles(DrugLists& lists, Build build, const ListErrors& onerror) {
  // The three files are one rebuild's: the old ones, or the new ones that
  // the tool's note names when its rebuild was cut off.
  OpenSet set = openlistfiles();
  lists = DrugLists{};
  ListSource solid(onerror, SOLID_INDEX), fluid(onerror, FLUID_INDEX);
  solid.open(set.take(0));
  fluid.open(set.take(1));
  readindex(solid, lists.ntablets, lists.tabrec, lists.tabcat);
  readindex(fluid, lists.nfluids, lists.fluidrec, lists.fluidcat);
  lists.selected.assign(static_cast<std::size_t>(std::max(lists.ntablets, lists.nfluids)) + 1, 0);
  ListSource cats(onerror, CATEGORY_FILE);
  cats.open(set.take(2));
  readcategories(cats, lists, build);
}

namespace {
ListErrors bynumber(const std::function<void(int)>& onerror) {
  if (!onerror) return {};
  return [&onerror](int number, const char*) { onerror(number); };
}
}  // namespace

void loaddruglists(DrugLists& lists, Build build, const std::function<void(int)>& onerror) {
  loadlistfiles(lists, build, bynumber(onerror));
}

void loadcategories(DrugLists& lists, Build build, const std::function<void(int)>& onerror) {
  OpenSet set = openlistfiles();
  const ListErrors named = bynumber(onerror);
  ListSource cats(named, CATEGORY_FILE);
  cats.open(set.take(2));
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
