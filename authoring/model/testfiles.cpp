/*
 * Free functions behind the test editor's file handling, each resolving names through
 * core::datapath and sharing no state. Opening picks a name with present or offeredname, reads it
 * with trialopen and readtestfile, and turns a thrown core::FileError into a message with
 * openfailure, which looks at what actually stands at the path. Saving checks the name with
 * withextension and checksavename, then savetest copies source's records through testbytes, lays
 * edited records over them and writes the result to target. samefile stops a test from being
 * written onto itself.
 */
#include "authoring/model/testfiles.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "core/errors.h"
#include "core/files.h"
#include "core/testfile.h"
#include "core/text.h"

namespace authoring {

namespace fs = std::filesystem;

// Each ampersand of name is doubled before the number goes in front, so R&D.vqt shows as R&&D.vqt;
// only indexes below 10 get the leading & that makes their digit the access key.
std::string filemenucaption(int index, const std::string& name) {
  std::string shown;
  for (char c : name) {
    shown += c;
    if (c == '&') shown += '&';
  }
  const std::string number = core::numtext(index);
  return index < 10 ? "&" + number + " " + shown : number + " " + shown;
}

std::string withextension(const std::string& name, bool texttype) {
  // A blank name comes back unchanged for checksavename to refuse, and a name already ending in
  // .txt keeps it whichever type was chosen.
  if (core::trim(name).empty() || istextname(name)) return name;
  // A dot elsewhere in the name ("Week 2.1") is no extension of ours.
  if (!texttype && name.size() >= 4 && core::upper(name.substr(name.size() - 4)) == ".VQT") return name;
  return name + (texttype ? ".txt" : ".vqt");
}

bool istextname(const std::string& name) {
  // The size check keeps substr from throwing on names shorter than four characters.
  return name.size() >= 4 && core::upper(name.substr(name.size() - 4)) == ".TXT";
}

bool present(const std::string& name) {
  std::error_code ec;
  // The error_code overload does not throw; on an error exists returns false, so an unreachable
  // path counts as absent.
  return !name.empty() && fs::exists(core::datapath(name), ec);
}

std::string offeredname(const std::string& name) {
  if (name.empty()) return {};
  // The name with .vqt added is tried first, as a save would have stored it, then the bare name.
  // Only a regular file is offered, so a folder of either name is passed over.
  for (const std::string& candidate : {withextension(name, false), name}) {
    std::error_code ec;
    if (fs::is_regular_file(core::datapath(candidate), ec)) return candidate;
  }
  return {};
}

bool samefile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const bool same = fs::equivalent(core::datapath(a), core::datapath(b), ec);
  // A missing file or any error gives false, so saving under a name not yet created goes ahead.
  return !ec && same;
}

OpenedTest readtestfile(const std::string& name) {
  const core::testhead head = core::readtestheader(name);
  // Checked here because numquest is a 16-bit field below: a count above 32767 would wrap in the
  // cast.
  if (head.questions > std::numeric_limits<std::int16_t>::max())
    throw core::FileError(core::ErrOverflow, name + " holds too many questions");

  OpenedTest t;
  t.header.testtitle = core::fixwidth(head.header.title(), core::TEST_TITLE_WIDTH);
  t.header.testdescription = head.header.description();
  t.header.testinstructions = head.header.instructions();
  // The include flag is kept as text. Its trimmed value is parsed, rounded and clamped into the
  // 16-bit range, so "99999" gives 32767.
  const long long flag = core::roundeven(core::val(core::trim(head.header.answer)));
  t.header.includeinmenu = static_cast<std::int16_t>(std::clamp<long long>(
      flag, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  t.numquest = static_cast<std::int16_t>(head.questions);
  return t;
}

std::string openfailure(const std::string& name, const std::string& shown, const core::FileError& e) {
  const std::string file = "The file " + shown;
  // An in-use failure is answered from the exception's own text, without looking at the path.
  if (const auto* inuse = dynamic_cast<const core::FileInUse*>(&e))
    return file + " " + inuse->inuse() + ", so it was not opened. The editor stays on the test it had.";
  std::error_code ec;
  // An empty name gets a default file_status, whose type is none. Like a status error, it matches
  // no case below and ends at "Illegal file name".
  const fs::file_status st = name.empty() ? fs::file_status() : fs::status(core::datapath(name), ec);
  const char* what = nullptr;
  switch (st.type()) {
    case fs::file_type::directory: what = "a folder"; break;
    case fs::file_type::fifo: what = "a pipe"; break;
    case fs::file_type::character:
    case fs::file_type::block: what = "a device"; break;
    case fs::file_type::socket: what = "a socket"; break;
    default: break;
  }
  if (what != nullptr) return file + " is " + what + ", not a test file.";
  // Only a regular file that failed with the overflow error, as readtestfile throws for too many
  // questions, is called too large.
  if (st.type() == fs::file_type::regular && e.number() == core::ErrOverflow)
    return file + " is too large to be a test: a test holds at most " +
           core::numtext(static_cast<int>(MAXQUESTIONS)) + " questions.";
  return "Illegal file name";
}

void trialopen(const std::string& name) {
  // The file is closed at once, so the trial leaves no handle held.
  core::RecordFile f(name, core::TEST_RECORD_LENGTH);
  f.close();
}

void checksavename(const std::string& name) {
  if (core::trim(name).empty()) throw core::FileError(core::ErrBadFileName, "empty file name");
  const fs::path p = core::datapath(name);
  std::error_code ec;
  if (fs::is_directory(p, ec)) throw core::FileError(core::ErrPathFileAccess, name + " is a folder");
  // A bare name has no parent, so its folder is the current one.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  // With ec these queries do not throw; an error reads as not a folder, so an unreadable parent is
  // refused as not found.
  if (!fs::is_directory(folder, ec)) throw core::FileError(core::ErrPathNotFound, name);
}

std::string testbytes(const std::string& source, long numquest) {
  // No question has the number -1: every record is kept.
  return withoutquestion(core::readwholefile(source), -1, numquest);
}

bool savetest(const std::string& source, long numquest, const std::string& target,
              const std::vector<std::pair<long, core::testrecord>>& replaced) {
  // Checked before anything is read, so a save onto the file being edited writes nothing.
  if (samefile(source, target)) return false;
  std::string bytes = testbytes(source, numquest);
  const std::size_t len = core::TEST_RECORD_LENGTH;
  for (const auto& [n, record] : replaced)
    if (n >= 1 && n <= numquest + 1) bytes.replace(static_cast<std::size_t>(n - 1) * len, len, record.encode());
  core::writewholefile(target, bytes);
  return true;
}

}  // namespace authoring
