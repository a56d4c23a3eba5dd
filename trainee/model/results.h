// The results of a run: the results text that the progress window shows,
// the log entry, and its append to the log file, tried again while the file
// cannot be written. Standard C++ only.
#pragma once

#include <string>

#include "trainee/model/moduletable.h"
#include "trainee/model/siteoptions.h"

namespace trainee {

struct ResultsState {
  bool progdirty = false;
  bool saveanswer = false;
  std::string logentry;
};

// Whether a second logon, which would leave the options as next, would log
// the results recorded so far somewhere else or under another ID or name
// than the logon they were recorded under.
bool logonmovesresults(const SiteOptions& now, const SiteOptions& next, const ResultsState& r);
// Sets every module's counts back to 0, with nothing left to save.
void clearresults(ModuleTable& m, ResultsState& r);

// One block per module with answers, in module-number order.
std::string resultstext(const ModuleTable& m);
// The log entry: the name, ID, date and time lines the site options ask
// for (the time line runs from the start to endtime), then the results.
std::string logentry(const SiteOptions& o, const ModuleTable& m, const std::string& endtime);
// Appends the entry, an empty line, 30 hyphens and an empty line to the log
// file in one write. A failure is tried again at once, silently, 1000
// times; then the student is asked whether to try again, as often as they
// answer Yes. No switches logging off. True when the entry was written.
bool appendlog(SiteOptions& o, const std::string& entry, const Dialogs& dialogs);

}  // namespace trainee
