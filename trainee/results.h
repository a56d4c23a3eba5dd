// The end of a run's recording: the log entry of trainee/model/results,
// appended after the optional save question of the Yes/No window.
#pragma once

namespace trainee {

class Dosavo;

// Appends the log entry when logging is on and there are results, after the
// optional save question. Called when the menu window closes: No to the
// save question ends the program.
void writelog(Dosavo& app);
// The same before recording is switched off for practice: No to the save
// question only leaves the results unsaved.
void offerresults(Dosavo& app);

}  // namespace trainee
