#include "trainee/model/results.h"

#include "core/errors.h"
#include "core/files.h"
#include "core/text.h"

namespace trainee {

namespace {

std::int16_t countof(const std::vector<std::int16_t>& counts, std::size_t n) {
  return n < counts.size() ? counts[n] : std::int16_t{0};
}

// A count right-aligned in three characters (a longer count is written whole).
std::string field(std::int16_t count) { return core::rightalign(core::numtext(count), 3); }

}  // namespace

bool logonmovesresults(const SiteOptions& now, const SiteOptions& next, const ResultsState& r) {
  if (!now.recording || !r.progdirty) return false;
  return now.logfile != next.logfile || (now.askid && now.userid != next.userid) ||
         (now.askname && now.username != next.username);
}

void clearresults(ModuleTable& m, ResultsState& r) {
  m.clearcounts();
  r.progdirty = false;
}

std::string resultstext(const ModuleTable& m) {
  std::string text;
  for (std::size_t n = 1; n <= static_cast<std::size_t>(m.modcount > 0 ? m.modcount : 0); ++n) {
    const auto c = countof(m.modcorrect, n), i = countof(m.modincorrect, n), p = countof(m.modpassed, n);
    if (c == 0 && i == 0 && p == 0) continue;
    text += core::crlf;
    if (n < m.modheading.size()) text += m.modheading[n];
    text += core::crlf;
    text += "Correct [" + field(c) + "]  Incorrect [" + field(i) + "]  ";
    if (p > 0) text += "Passed  [" + field(p) + "]";
    text += core::crlf;
  }
  return text;
}

std::string logentry(const SiteOptions& o, const ModuleTable& m, const std::string& endtime) {
  const std::string crlf(core::crlf);
  std::string entry;
  if (o.askname) entry += "User Name: " + o.username + crlf;
  if (o.askid) entry += "User ID: " + core::fixwidth(o.userid, 12) + crlf;
  if (o.logdate) entry += "Date: " + o.startdate + crlf;
  if (o.logtime) entry += "Time: " + o.starttime + " - " + endtime + crlf;
  return entry + resultstext(m);
}

bool appendlog(SiteOptions& o, const std::string& entry, const Dialogs& dialogs) {
  // The whole entry, hyphen line and closing empty line go to the file in one
  // write, so that it is either appended whole or not at all, and nothing
  // already in the log is touched.
  const std::string crlf(core::crlf);
  const std::string block = entry + crlf + std::string(30, '-') + crlf + crlf;
  int errors = 0;
  for (;;) {
    try {
      core::appendtext(o.logfile, block);
      return true;
    } catch (const core::LinkRefused&) {
      // A link put in place of the log is never written through, and
      // trying again would not change it.
      dialogs.message(linkrefusal(o.logfile) + " Your results have not been saved.");
      o.recording = false;
      return false;
    } catch (const std::exception&) {
      if (++errors <= LOG_SILENT_RETRIES) continue;
      const bool again = dialogs.tryagain(logprefix(o.logfile) +
                                          "Access was denied to this file. Would you like to try accessing it again?");
      o.retryflag = false;
      if (again) {
        errors = 0;
        continue;
      }
      o.recording = false;
      return false;
    }
  }
}

}  // namespace trainee
