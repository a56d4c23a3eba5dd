// The site options as the program meets them: each item of vqfile.ini is
// read by the rules of trainee/model/siteoptions, with the messages and the
// retry question shown in the program's windows, and the time stamp of the
// run's start taken in the system's own date form.
#pragma once

#include <chrono>
#include <string>

#include "trainee/model/siteoptions.h"

namespace trainee {

class Dosavo;

// Processes one item of the options file (blanks already removed at both
// ends), then stamps the time unless the user gave up on the item's log.
void readoption(Dosavo& app, const std::string& item);
// The windows that the rules tell and ask through: message boxes, and the
// Yes/No window in its retry mode.
Dialogs dialogs(Dosavo& app);
// Sets starttime and startdate to now, or to the given moment.
void stamptime(Dosavo& app);
void stamptime(Dosavo& app, std::chrono::system_clock::time_point when);
// The clock time in the form the log entry uses.
std::string timetext();
// A message box with the title "Dosavo Message": start-up's errors and the
// options file's failures.
void showdosavomessage(const std::string& text);

}  // namespace trainee
