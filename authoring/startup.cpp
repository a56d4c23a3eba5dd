#include "authoring/startup.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/app.h"
#include "authoring/frmstart.h"
#include "authoring/model/drugdatabase.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/text.h"

namespace authoring {
namespace {

std::string namelist(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

void loadlists(Quizwright& app, bool categoriestold) {
  const std::vector<std::string> files = {core::SOLID_INDEX, core::FLUID_INDEX, core::CATEGORY_FILE};
  std::vector<std::string> missing;
  for (const std::string& name : files) {
    std::error_code ec;
    if (!std::filesystem::exists(core::datapath(name), ec)) missing.push_back(name);
  }
  // The first failure's number, and every file that failed.
  int failure = 0;
  std::vector<std::string> failed;
  bool indexfailed = false;
  if (missing.empty())
    core::loadlistfiles(app.corestate.lists, core::Build::Tool, [&](int n, const char* file) {
      if (failure == 0) failure = n;
      if (std::find(failed.begin(), failed.end(), file) == failed.end()) failed.emplace_back(file);
      if (std::string(file) != core::CATEGORY_FILE) indexfailed = true;
    });
  if (missing.empty() && failure == 0) return;
  if (missing.empty() && !indexfailed) {
    // Only the category file is damaged: the drug lists hold, and the
    // categories read whole are kept, as the drug editor keeps them; drugs
    // of a category that was lost are offered under none.
    loadcategorytable(app.corestate.lists);
    if (!categoriestold)
      showmessage(&app.start(), "The drug list file " + namelist(failed) + " could not be read whole (error number " +
                                    core::numtext(failure) +
                                    "). The categories that could be read are kept; the Drug Database editor says "
                                    "which were lost.");
    return;
  }
  // Half a list is worse than none: the questions would draw from drugs
  // that do not match their categories.
  app.corestate.lists = core::emptydruglists(core::Build::Tool);
  const std::string advice =
      ". The drug lists are empty until the Drug Database editor rebuilds them: open it and close it again.";
  const std::vector<std::string>& named = missing.empty() ? failed : missing;
  const bool one = named.size() == 1;
  const std::string what = !missing.empty() ? (one ? " is missing" : " are missing")
                                            : " could not be read (error number " + core::numtext(failure) + ")";
  showmessage(&app.start(), std::string(one ? "The drug list file " : "The drug list files ") + namelist(named) +
                                what + advice);
}

}  // namespace

void readdruglists(Quizwright& app, bool categoriestold) { loadlists(app, categoriestold); }

void Main(Quizwright& app) {
  core::fillpreptables(app.corestate.tables);
  app.start().show();
  core::fillmetrictables(app.corestate.tables);
  try {
    app.corestate.settings = core::readsettings();
  } catch (const core::FileError& e) {
    showmessage(&app.start(), std::string("The settings file ") + core::SETTINGS_FILE +
                                  " could not be read (error number " + core::numtext(e.number()) +
                                  "). The standard settings are used.");
  }
  // A rebuild of the drug lists cut off by a kill or a failure is finished
  // before they are read, and temporary files left by writers that are
  // gone are removed.
  core::tidyworkdir();
  loadlists(app, false);
}

}  // namespace authoring
