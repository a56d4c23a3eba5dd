// The log entry written when the run's recording ends, after the save
// question.
#include "trainee/results.h"

#include "core/ui/messages.h"
#include "trainee/app.h"
#include "trainee/frmsave.h"
#include "trainee/options.h"

namespace trainee {

namespace {

void savelog(Dosavo& app, bool noends) {
  auto& o = app.options;
  auto& r = app.results;
  if (!o.recording || !r.progdirty) return;
  r.logentry = logentry(o, app.modules, timetext());
  r.saveanswer = true;
  o.retryflag = false;
  if (o.promptflag) {
    Frmsave dialog(app);
    dialog.noends = noends;
    ui::runmodal(dialog);
    if (app.ended) return;  // No to the save question ended the program
  }
  if (!r.saveanswer) return;
  appendlog(o, r.logentry, dialogs(app));
}

}  // namespace

void writelog(Dosavo& app) { savelog(app, true); }

void offerresults(Dosavo& app) { savelog(app, false); }

}  // namespace trainee
