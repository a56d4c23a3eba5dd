// The exercise window's answering and marking: the Start / Answer / Next
// button, the prompts after a wrong answer, the worked solution and the
// answer box's keys. The marking itself is markanswer's; the answer state,
// its transitions and the controls each state shows are the Session's, and
// buttonstatus sets the controls from it.
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "core/text.h"
#include "core/ui/messages.h"
#include "core/ui/textconv.h"
#include "trainee/app.h"
#include "trainee/burette.h"
#include "trainee/frmquestion.h"
#include "trainee/model/exercise.h"

namespace trainee {

void Frmquestion::cmdStart_Click() { checkresponse(); }

void Frmquestion::checkresponse() {
  // A right answer's animation still running ends now.
  finishanimation();
  switch (session.answerstate) {
    case AnswerState::NotStarted:
    case AnswerState::RightShown:
      // Start, or Next: the next question waits.
      session.goon();
      buttonstatus();
      if (makequest()) showstatus();
      return;
    case AnswerState::Waiting:
      break;
    default:
      // A wrong answer's prompt is up, or the solution: only their buttons
      // answer.
      return;
  }

  const auto& o = app_.options;
  const Marking m = markanswer(ui::toansi(txtanswer->text()), answerstring(), kind());
  if (m.nearenough) txtanswer->setText(ui::fromansi(m.answer));
  if (istest(kind())) answertext = m.answer;
  if (m.verdict == Verdict::Pass) {
    if (applies(o.optnopass)) {
      ui::showbox(this, QStringLiteral("Sorry you cannot pass on this question"), APPTITLE);
      return;
    }
    txtanswer->clear();
  }
  session.count(m.verdict, app_.modnum, app_.modules, app_.results.progdirty);
  showstatus();
  // With worked solutions switched off there is none to offer.
  const bool offer = !app_.corestate.helptext.empty() && !applies(o.optnoshowme);
  session.judged(m.verdict, !applies(o.optnocorrect), offer);
  switch (session.answerstate) {
    case AnswerState::RightShown:
      buttonstatus();
      correctanimation();
      focusbutton(cmdstart);
      break;
    case AnswerState::WrongShown:
      txtanswer->clear();
      setcaption(Lblincorrect, wrongmessage(m, offer));
      buttonstatus();
      focusbutton(offer ? wanthelp[0] : Command1);
      break;
    default:
      // A pass, or an answer judged without feedback: the next question.
      if (!makequest()) return;
      break;
  }
  showstatus();
}

void Frmquestion::cmdaccept_Click() {
  if (session.answerstate != AnswerState::Waiting) return;
  txtanswer->setText(QString::number(burette->scriv->value()));
  checkresponse();
}

void Frmquestion::cmdquit_Click() { terminate(); }

void Frmquestion::buttonstatus() {
  const AnswerControls c = session.controls(kind(), !core::trim(app_.corestate.helptext).empty(),
                                            applies(app_.options.optnoshowme));
  cmdstart->setVisible(c.start);
  cmdstart->setEnabled(c.startenabled);
  cmdstart->setText(QString::fromLatin1(c.startcaption.c_str()));
  cmdquit->setVisible(c.quit);
  cmdshowme->setVisible(c.showme);
  cmdshowme->setEnabled(c.showmeenabled);
  cmdshowme->setText(QString::fromLatin1(c.showmecaption.c_str()));
  // The answer box under the solution takes no keys and is no Tab stop.
  txtanswer->setVisible(c.answerbox);
  txtanswer->setEnabled(c.answerboxenabled);
  cmdaccept->setVisible(c.accept);
  wanthelp[0]->setVisible(c.yesno);
  wanthelp[1]->setVisible(c.yesno);
  Command1->setVisible(c.ok);
  Lblincorrect->setVisible(c.incorrect);
  Lblcorrect->setVisible(c.correct);
  txthelp->setVisible(c.solution);
  txthelp->setEnabled(c.solution);
  if (c.solution) txthelp->raise();
  lblstatus->setVisible(c.status);
  testforivon();
}

void Frmquestion::wanthelp_Click(int index) {
  if (session.answerstate != AnswerState::WrongShown) return;
  if (index == 0) {
    questionhelp();
    return;
  }
  session.goon();
  buttonstatus();
  makequest();
}

void Frmquestion::Command1_Click() {
  if (session.answerstate != AnswerState::WrongShown) return;
  session.goon();
  buttonstatus();
  makequest();
}

void Frmquestion::calculatorresult(const std::string& text) {
  if (session.calculatorfills(kind())) txtanswer->setText(ui::fromansi(text));
}

void Frmquestion::questionhelp() {
  if (!session.showsolution()) return;
  QFont font;
  if (kind() == ModuleKind::Metric) {
    // The metric scale of the solution is drawn in columns.
    font = QFont(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  } else {
    font = QFont(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
  }
  txthelp->setFont(font);
  txthelp->setPlainText(ui::showntext(app_.corestate.helptext));
  buttonstatus();
  if (kind() == ModuleKind::CountingDrops) burette->ivcount();
  focusbutton(cmdshowme);
}

void Frmquestion::cmdshowme_Click() {
  if (session.answerstate != AnswerState::SolutionShown) {
    questionhelp();
    return;
  }
  const bool next = session.putsolutionaway();
  if (kind() == ModuleKind::CountingDrops) burette->ivcount();
  buttonstatus();
  if (next) {
    makequest();
    return;
  }
  // The solution was asked for while the question waited: what the answer
  // box holds is judged now.
  showstatus();
  checkresponse();
}

void Frmquestion::txtanswer_KeyPress(int& KeyAscii) {
  if (KeyAscii == 13) {
    KeyAscii = 0;
    if (session.entertakes()) checkresponse();
    return;
  }
  if (istest(kind())) return;
  KeyAscii = core::testkey(KeyAscii);
}

bool Frmquestion::event(QEvent* event) {
  // Alt and a letter that a shown button of the window and a menu title
  // share ("&OK" and "&Options") press the button, as in a dialog: the key
  // is taken here, before the menu bar can claim it as a shortcut. The key
  // press that then reaches the focus widget types nothing.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::AltModifier && !key->isAutoRepeat()) {
      const QKeySequence pressed(key->keyCombination());
      for (QPushButton* b : body->findChildren<QPushButton*>()) {
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed) {
          event->accept();
          b->animateClick();
          accesskeytaken_ = true;
          QTimer::singleShot(0, this, [this] { accesskeytaken_ = false; });
          return true;
        }
      }
    }
  }
  return QMainWindow::event(event);
}

bool Frmquestion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtanswer && event->type() == QEvent::KeyPress) {
    if (accesskeytaken_) return true;
    auto* key = static_cast<QKeyEvent*>(event);
    int code = -1;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      code = 13;
    } else if (!key->text().isEmpty()) {
      const std::string bytes = ui::toansi(key->text().left(1));
      if (!bytes.empty()) code = static_cast<unsigned char>(bytes[0]);
    }
    if (code < 0) return false;
    // The window may end while the key is handled (the last answer of a
    // test): nothing of it is touched afterwards.
    QPointer<Frmquestion> self(this);
    int keyascii = code;
    txtanswer_KeyPress(keyascii);
    if (!self) return true;
    return keyascii == 0;
  }
  if (watched == Imgcalc && calcpictureevent(event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace trainee
