// The exercise window's question sequence and display: the first screen of
// a module, each next question (the burette modules', the generators', a
// test's), the status panel, and the way back to the menu.
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/askagain.h"
#include "core/drug.h"
#include "core/history.h"
#include "core/random.h"
#include "core/text.h"
#include "core/ui/artwork.h"
#include "core/ui/messages.h"
#include "core/ui/twips.h"
#include "trainee/app.h"
#include "trainee/burette.h"
#include "trainee/calculator.h"
#include "trainee/frmcompleted.h"
#include "trainee/frmsave.h"
#include "trainee/frmmenu.h"
#include "trainee/frmquestion.h"
#include "trainee/model/exercise.h"

namespace trainee {

namespace {

const char* const READY = "When you are ready to begin click the \"Start\" button below.";
const char* const NOQUESTION = "Sorry, no question could be made from the drug database for this module.";
const char* const NOQUESTIONMADE = "Sorry, no question could be made for this module.";

// The module picture: the burette modules the burette picture, then
// tablets, metric conversions, fluids, and the tests their own.
int pictureindex(ModuleKind kind) {
  switch (kind) {
    case ModuleKind::Tablets: return 3;
    case ModuleKind::Metric: return 1;
    case ModuleKind::Fluids: return 4;
    default: return isburette(kind) ? 0 : 2;
  }
}

// The generator of a built-in module that has one.
core::QuestionKind generatorkind(ModuleKind kind) {
  switch (kind) {
    case ModuleKind::DropRates: return core::QuestionKind::Droprate;
    case ModuleKind::Tablets: return core::QuestionKind::Tablet;
    case ModuleKind::Metric: return core::QuestionKind::Metric;
    default: return core::QuestionKind::Fluid;
  }
}

}  // namespace

void Frmquestion::Form_Load() {
  ui::centreform(*this);
  if (app_.menuloaded()) ui::setbackground(*this, ui::backgroundof(app_.menu()));
  // Not started, nothing counted, no question open.
  session.clear();

  setcaption(Lblheading, moduletext(app_.modules.modheading));
  setcaption(Lblquestion, moduletext(app_.modules.modintro) + std::string(core::crlf) +
                              std::string(core::crlf) + READY);

  burette->counting = false;
  setcaption(lblstatus, "This box displays information about questions answered correctly");

  app_.corestate.history.historypos = 1;

  Image1->setPixmap(ui::modulepicture(pictureindex(kind())));
  if (kind() == ModuleKind::Tablets) Lbldrug->show();

  if (istest(kind())) {
    const std::string& file = moduletext(app_.modules.modfile);
    try {
      app_.testbuffer = session.opentest(file);
      setcaption(Lblquestion, app_.testbuffer.instructions() + READY);
    } catch (const core::FileError& e) {
      // A file that cannot be read is no test without questions: Start
      // reads it again, Quit leaves.
      app_.testbuffer = core::testrecord::blank();
      setcaption(Lblquestion, readfailure(file, e, STARTAGAIN));
    }
  }

  ivsetrate = kind() == ModuleKind::SettingFlowRate;
  buttonstatus();
  focusbutton(cmdstart);
}

bool Frmquestion::tryread(const std::string& file, const std::function<void()>& read) {
  for (;;) {
    try {
      read();
      return true;
    } catch (const core::FileError& e) {
      if (!asktryagain(app_, readfailure(file, e))) {
        terminate();
        return false;
      }
    }
  }
}

bool Frmquestion::readtest() {
  const std::string& file = moduletext(app_.modules.modfile);
  return tryread(file, [&] { app_.testbuffer = session.opentest(file); });
}

bool Frmquestion::endtest() {
  txtanswer->hide();
  cmdquit->hide();
  cmdstart->hide();
  cmdshowme->hide();
  {
    Frmcompleted notice(app_, this);
    ui::runmodal(notice);
  }
  terminate();
  return false;
}

bool Frmquestion::noquestion(bool fromdrugs) {
  ui::showbox(this, QString::fromLatin1(fromdrugs ? NOQUESTION : NOQUESTIONMADE), APPTITLE,
              QMessageBox::Information);
  terminate();
  return false;
}

bool Frmquestion::makequest() {
  const ModuleKind k = kind();
  if (istest(k) && session.testunread && !readtest()) return false;
  if (!session.nextquestion(istest(k))) return endtest();

  setcaption(Lblheading, moduletext(app_.modules.modheading));

  // The calculator helps with typed answers; the flow-rate module leaves its
  // picture alone.
  if (typesanswer(k)) Imgcalc->setVisible(!applies(app_.options.optcalcoff));

  auto& corestate = app_.corestate;
  std::string question;
  switch (k) {
    case ModuleKind::CountingDrops:
    case ModuleKind::SettingFlowRate: {
      core::rng().reseed();
      BuretteQuestion b = burettequestion(k, core::rng().rnd());
      answerisnumber = true;
      answernumber = b.answer;
      question = std::move(b.question);
      corestate.helptext = std::move(b.helptext);
      break;
    }
    case ModuleKind::DropRates:
    case ModuleKind::Tablets:
    case ModuleKind::Metric:
    case ModuleKind::Fluids: {
      double ans = 0;
      // The tablet and fluid generators read the drug database: while a read
      // fails the student may try again or leave.
      bool made = false;
      if (!tryread(core::DRUG_DATABASE, [&] { made = core::makeunrepeated(corestate, generatorkind(k), question, ans); }))
        return false;
      if (!made) return noquestion(isdrugmodule(k));
      answerisnumber = true;
      answernumber = ans;
      if (k == ModuleKind::DropRates) {
        // The burette drips at the asked rate (a rate below 1 leaves it still).
        burette->setdriprate(ans);
        burette->scriv->setValue(static_cast<int>(std::clamp<long long>(core::roundeven(ans), 1, 120)));
      }
      break;
    }
    case ModuleKind::None:
      return noquestion(false);
    case ModuleKind::Test: {
      const std::string& file = moduletext(app_.modules.modfile);
      std::optional<core::testrecord> next;
      if (!tryread(file, [&] { next = session.nexttestquestion(file); })) return false;
      // No further complete question in the file: the test is over.
      if (!next) return endtest();
      app_.testbuffer = std::move(*next);
      question = core::trim(app_.testbuffer.question);
      answertext = core::trim(app_.testbuffer.answer);
      corestate.helptext = core::trim(app_.testbuffer.help);
      answerisnumber = false;
      answernumber = 0;
      break;
    }
  }

  showquestion(question);
  showstatus();
  return true;
}

void Frmquestion::showquestion(const std::string& question) {
  const ModuleKind k = kind();
  setcaption(Lblquestion, question);
  ivmodule = isburette(k);
  ivsetrate = keepsdripping(k);
  switch (k) {
    case ModuleKind::CountingDrops:
      burette->setdriprate(answernumber);
      Image1->hide();
      burette->imgburette->show();
      if (answernumber >= 1) burette->tmrdrip->start();
      burette->tmrclock->start();
      burette->Lblclock->show();
      burette->IVpan->show();
      break;
    case ModuleKind::SettingFlowRate:
      Image1->hide();
      burette->tmrclock->start();
      burette->Lblclock->show();
      burette->scriv->setValue(50);
      burette->setdriprate(50);
      burette->tmrdrip->start();
      burette->scriv->show();
      burette->IVpan->show();
      txtanswer->setText(QStringLiteral("Answer"));
      break;
    case ModuleKind::Tablets:
      setcaption(Lbldrug, app_.corestate.drugname);
      break;
    default:
      break;
  }
  buttonstatus();
  if (typesanswer(k)) {
    enableanswer();
  } else {
    // The scroll bar is this module's answer: the arrow keys move it and
    // Tab reaches Accept.
    burette->scriv->setFocus(Qt::OtherFocusReason);
  }
}

void Frmquestion::enableanswer() {
  txtanswer->setFocus();
  txtanswer->clear();
}

void Frmquestion::showstatus() {
  StatusCounts counts = session.status(istest(kind()));
  counts.showcounts = !applies(app_.options.optnocorrect);
  counts.showpassed = !applies(app_.options.optnopass);
  setcaption(lblstatus, statustext(counts));
}

void Frmquestion::terminate() {
  finishanimation();
  burette->stop();
  ui::showactive(app_.menu());
  if (app_.calculatorloaded()) app_.calculator().hide();
  session.clear();
  unload();
}

void Frmquestion::unload() {
  if (unloading_) return;
  unloading_ = true;
  Form_Unload();
  app_.unloadquestion();
}

void Frmquestion::Form_Unload() {
  hide();
  if (app_.results.progdirty) app_.menu().showprogressbutton();
  ui::showactive(app_.menu());
}

void Frmquestion::closeEvent(QCloseEvent* event) {
  // The close box: the window and the calculator are unloaded and the menu
  // comes back.
  finishanimation();
  burette->stop();
  if (!unloading_) {
    if (app_.calculatorloaded()) app_.unloadcalculator();
    unload();
  }
  event->accept();
}

void Frmquestion::mhus_Click() {
  app_.showsettingsdialog(this);
  if (app_.menuloaded()) ui::setbackground(*this, ui::backgroundof(app_.menu()));
}

}  // namespace trainee
