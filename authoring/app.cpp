/*
 * Quizwright owns the tool's windows, building each on first access through a QPointer and
 * deleting the start screen, both editors and the unloaded windows still alive when it is
 * destroyed. Unloading clears the pointer before passing the widget to ui::unloadwindow with
 * unloaded_, so the next access builds a fresh window. askyesno runs the Yes/No window modally and
 * then returns saveanswer.
 */
#include "authoring/app.h"

#include <QApplication>
#include <QLabel>

#include "authoring/frmdrugdatabase.h"
#include "authoring/frmexam.h"
#include "authoring/frmsave.h"
#include "authoring/frmstart.h"
#include "authoring/helptext.h"
#include "core/ui/icons.h"
#include "core/ui/messages.h"
#include "core/ui/settingsdialog.h"
#include "core/ui/textconv.h"
#include "core/ui/typing.h"

namespace authoring {

Quizwright::Quizwright() {
  corestate.build = core::Build::Tool;
  // Every window of the tool carries its icon, and no text box of it
  // types a character with Alt.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::setWindowIcon(ui::programicon(ui::Program::quizwright));
    ui::typenothingwithalt();
  }
  endprogram = ui::endapplication;
}

Quizwright::~Quizwright() {
  // A QPointer turns null once its widget is deleted, so windows already removed by the event loop
  // give delete a null pointer here.
  for (auto& w : unloaded_) delete w.data();
  delete exam_.data();
  delete drugdatabase_.data();
  delete start_.data();
}

frmstart& Quizwright::start() {
  if (start_.isNull()) start_ = new frmstart(*this);
  return *start_;
}

Frmexam& Quizwright::exam() {
  if (exam_.isNull()) exam_ = new Frmexam(*this);
  return *exam_;
}

frmDrugDatabase& Quizwright::drugdatabase() {
  if (drugdatabase_.isNull()) drugdatabase_ = new frmDrugDatabase(*this);
  return *drugdatabase_;
}

void Quizwright::unloadexam() {
  QWidget* w = exam_.data();
  // Cleared first, so examloaded() reports false at once and exam() builds a new window even
  // before the old one is deleted.
  exam_ = nullptr;
  ui::unloadwindow(w, unloaded_);
}

void Quizwright::unloaddrugdatabase() {
  QWidget* w = drugdatabase_.data();
  drugdatabase_ = nullptr;
  ui::unloadwindow(w, unloaded_);
}

bool Quizwright::askyesno(QWidget* parent, const std::string& question) {
  Frmsave window(*this, parent);
  window.Label1->setText(ui::fromansi(question));
  window.fitquestion();
  ui::runmodal(window);
  return saveanswer;
}

void Quizwright::showsettingsdialog(QWidget* parent) {
  // The tool leaves window backgrounds alone: the dialog only gets its help.
  ui::Default::Hooks hooks;
  hooks.onload = [](ui::Default& dialog) { installquizwrighthelp(dialog, QStringLiteral("settings")); };
  ui::Default dialog(corestate.settings, hooks, parent);
  ui::runmodal(dialog);
}

void Quizwright::end() {
  // The flag makes endprogram run at most once, however often end() is called.
  if (ended) return;
  ended = true;
  if (endprogram) endprogram();
}

void showmessage(QWidget* parent, const std::string& text) { ui::showbox(parent, ui::fromansi(text), APPTITLE); }

}  // namespace authoring
