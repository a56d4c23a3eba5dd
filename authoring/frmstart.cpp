/*
 * Builds the start window, whose two caption panels open the test editor or the drug database
 * editor, with a Quit button and a short note below. Opener wraps a QLabel or a ui::Panel so that
 * a click, Enter or the space bar calls a stored callback, and it draws a dotted frame while it
 * has the focus. Only the captions and Quit take the keyboard focus; the pictures react to the
 * mouse alone. Quitting, by the button or by closing the window, always goes through app_.end().
 */
#include "authoring/frmstart.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "authoring/app.h"
#include "authoring/frmdrugdatabase.h"
#include "authoring/frmexam.h"
#include "authoring/helptext.h"
#include "core/ui/artwork.h"
#include "core/ui/panel.h"
#include "core/ui/twips.h"

namespace authoring {
namespace {

// A panel or picture that opens a workbench: by a click, or by Enter or the
// space bar once it has the focus, which it shows by a dotted frame.
template <typename Base>
class Opener : public Base {
 public:
  // Base must accept a caption string and a parent, as QLabel and ui::Panel do; StrongFocus lets
  // Tab and clicks give focus, unless a caller overrides it.
  Opener(QWidget* parent, std::function<void()> open) : Base(QString(), parent), open_(std::move(open)) {
    this->setFocusPolicy(Qt::StrongFocus);
    this->setCursor(Qt::PointingHandCursor);
  }

 protected:
  // Fires on release only while the pointer is still inside, so pressing and then dragging out of
  // the widget opens nothing.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (this->rect().contains(event->position().toPoint())) open_();
  }
  // Return and the keypad's Enter both open; every other key goes on to the base class.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space: open_(); return;
      default: Base::keyPressEvent(event);
    }
  }
  // drawRect with a one-pixel pen covers one pixel past the rectangle's right and bottom, so the
  // uneven insets leave equal margins: on a 100 by 40 widget the frame spans pixels 5 to 94 and 5
  // to 34.
  void paintEvent(QPaintEvent* event) override {
    Base::paintEvent(event);
    if (!this->hasFocus()) return;
    QPainter g(this);
    QPen pen(this->palette().color(QPalette::WindowText), 1, Qt::DotLine);
    g.setPen(pen);
    g.drawRect(this->rect().adjusted(5, 5, -6, -6));
  }
  // paintEvent depends on hasFocus, so a repaint is needed to show or clear the frame.
  void focusInEvent(QFocusEvent* event) override {
    Base::focusInEvent(event);
    this->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    Base::focusOutEvent(event);
    this->update();
  }

 private:
  std::function<void()> open_;
};

// Index 0 takes module picture 2 and any other index takes 4, scaled to fit inside 1080 by 1470
// twips with its proportions kept, within the 1200 by 1560 twips area it is placed in.
QPixmap startpicture(int index) {
  // The teachers' test paper and the medicine bottle of the module pictures.
  const QPixmap p = ui::modulepicture(index == 0 ? 2 : 4);
  return p.scaled(ui::px(1080), ui::px(1470), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

frmstart::frmstart(Quizwright& app, QWidget* parent) : QWidget(parent, Qt::Window), app_(app) {
  setObjectName(QStringLiteral("frmstart"));
  setWindowTitle(QStringLiteral("Dosavo - Quizwright"));
  ui::fixedwindow(*this, QSize(ui::px(7200), ui::px(5400)));

  SSPanel1 = new ui::Panel(QStringLiteral("Quizwright"), this);
  SSPanel1->setheading(26);
  ui::placetw(SSPanel1, 240, 240, 6720, 855);

  // Caption 0 opens the test editor and caption 1 the drug database, matching Label2_Click.
  static const char* captions[2] = {"Test Construction Set", "Drug Database"};
  for (int i = 0; i < 2; ++i) {
    // Rows start at 1320 and 3000 twips; each caption sits 360 twips below the top of its picture.
    const int top = 1320 + i * 1680;
    // i is captured by value, so each opener reports its own index.
    Image1[i] = new Opener<QLabel>(this, [this, i] { Image1_Click(i); });
    Image1[i]->setObjectName(QStringLiteral("Image1_%1").arg(i));
    Image1[i]->setPixmap(startpicture(i));
    Image1[i]->setAlignment(Qt::AlignCenter);
    // Overrides the StrongFocus set by Opener, keeping the pictures out of the tab order.
    Image1[i]->setFocusPolicy(Qt::NoFocus);
    ui::placetw(Image1[i], 480, top, 1200, 1560);

    Label2[i] = new Opener<ui::Panel>(this, [this, i] { Label2_Click(i); });
    Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
    Label2[i]->setCaption(QString::fromLatin1(captions[i]));
    QFont f = Label2[i]->font();
    f.setPointSize(13);
    f.setBold(true);
    Label2[i]->setFont(f);
    ui::placetw(Label2[i], 1920, top + 360, 5040, 840);
  }

  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  ui::placetw(Label3, 240, 4680, 4800, 495);

  Quit = new QPushButton(QStringLiteral("&Quit"), this);
  Quit->setObjectName(QStringLiteral("Quit"));
  Quit->setAutoDefault(true);  // Enter presses it once it has the focus
  ui::placetw(Quit, 5400, 4680, 1560, 495);
  connect(Quit, &QPushButton::clicked, this, [this] { Quit_Click(); });

  // Keyboard order runs from the first caption to the second, then to Quit; the first caption
  // starts with the focus.
  setTabOrder(Label2[0], Label2[1]);
  setTabOrder(Label2[1], Quit);
  Label2[0]->setFocus();
  installquizwrighthelp(*this, QStringLiteral("start"));
  Form_Load();
}

void frmstart::Form_Load() {
  ui::centreform(*this);
  Label3->setText(QStringLiteral("Tests and drug data for the Dosavo trainee program. Press F1 for help."));
}

// The editor object comes from the app; raise and activateWindow bring it to the front when it is
// already open.
void frmstart::Label2_Click(int index) {
  if (index == 0) {
    Frmexam& editor = app_.exam();
    editor.show();
    editor.raise();
    editor.activateWindow();
  } else {
    opendrugdatabase();
  }
}

// When the editor is refused, it is unloaded and the start screen stays shown.
void frmstart::opendrugdatabase() {
  frmDrugDatabase& editor = app_.drugdatabase();
  if (editor.refused()) {
    // Another drug editor runs: the start screen stays.
    app_.unloaddrugdatabase();
    return;
  }
  editor.show();
  editor.raise();
  editor.activateWindow();
}

void frmstart::Quit_Click() { app_.end(); }

// Deferred by a zero timer so the raise happens after showing has finished; the window may be
// hidden again before the timer runs, hence the check.
void frmstart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Back from a workbench the start screen takes the keyboard, so that it
  // can be used at once without the mouse.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) return;
    raise();
    activateWindow();
  });
}

// Closing is always accepted and ends the whole program.
void frmstart::closeEvent(QCloseEvent* event) {
  event->accept();
  app_.end();
}

}  // namespace authoring
