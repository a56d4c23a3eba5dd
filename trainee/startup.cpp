#include "trainee/startup.h"

#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

#include "core/drug.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/listfile.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/text.h"
#include "core/ui/textconv.h"
#include "trainee/app.h"
#include "trainee/frmid.h"
#include "trainee/frmmain.h"
#include "trainee/frmmenu.h"
#include "trainee/model/session.h"
#include "trainee/options.h"

namespace trainee {

void startuperror(int number) {
  if (number == core::ErrFileNotFound) return;
  showdosavomessage("There was an error number " + core::numtext(number));
}

namespace {

const char* const UNREADTEST = " It is listed in the menu by its file name: choose it there to try again.";
const char* const UNREADINTRO =
    "This test could not be read when Dosavo started. Choose it to try again; if it still cannot be read, you are "
    "told why.";

// Reads the options file item by item, up to and including the first item
// that begins with "///". The time stamp is taken after each item but
// written out once, for the last item that went on to it.
void readoptionsfile(Dosavo& app) {
  std::optional<core::ItemReader> reader;
  try {
    reader.emplace(OPTIONS_FILE);
  } catch (const core::FileError& e) {
    startuperror(e.number());
    return;
  }
  const Dialogs asked = dialogs(app);
  std::optional<std::chrono::system_clock::time_point> stamped;
  for (;;) {
    std::string item;
    try {
      item = core::trim(reader->item());
    } catch (const core::FileError& e) {
      startuperror(e.number());
      if (reader->eof()) break;
      continue;
    }
    if (readoptionitem(app.options, item, asked)) stamped = std::chrono::system_clock::now();
    if (item.compare(0, 3, "///") == 0 || reader->eof()) break;
  }
  if (stamped) stamptime(app, *stamped);
}

// Lists the tests whose header marks them for the menu as modules 7 and up.
// A test that cannot be read now (another program has it locked) is told
// with its file and the cause, and listed by its file name, so that the
// student can open it once it is free: the exercise window reads it again.
void listtests(Dosavo& app) {
  auto& m = app.modules;
  for (const std::string& name : listtestfiles(core::workdir())) {
    // A file that cannot be read leaves a blank header, never the previous
    // file's.
    app.testbuffer = core::testrecord::blank();
    try {
      app.testbuffer = core::readtestheader(name).header;
    } catch (const core::FileError& e) {
      if (e.number() == core::ErrFileNotFound) continue;  // gone since the listing
      showdosavomessage(readfailure(name, e, UNREADTEST));
      app.menu().addmodule(ui::fromansi(name));
      m.addtest(name, name, UNREADINTRO);
      continue;
    }
    if (!(app.testbuffer.includeflag() > 0)) continue;
    m.addtest(name, app.testbuffer.title(), app.testbuffer.description());
    app.menu().addmodule(ui::fromansi(app.testbuffer.title()));
  }
}

}  // namespace

void Main(Dosavo& app) {
  // The title window shows while the rest loads; Start appears once the
  // drug lists and the menu are ready.
  core::fillpreptables(app.corestate.tables);
  Frmmain& title = app.frmmain();
  title.show();
  title.Command1->hide();
  core::fillmetrictables(app.corestate.tables);
  app.modules.fillbuiltin();
  // Every site option is off until the options file turns it on.
  app.options = SiteOptions{};
  // From here every failure is reported by startuperror and start-up goes on.
  readoptionsfile(app);
  listtests(app);
  app.modules.clearcounts();
  try {
    app.corestate.settings = core::readsettings();
  } catch (const core::FileError& e) {
    startuperror(e.number());
  }
  app.applybackgrounds();
  core::loaddruglists(app.corestate.lists, core::Build::Trainee, startuperror);
  app.menu().buildcategorymenu();
  title.Command1->show();
}

}  // namespace trainee
