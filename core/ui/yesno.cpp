#include "core/ui/yesno.h"

#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>
#include <algorithm>

#include "core/ui/focusmark.h"
#include "core/ui/twips.h"

namespace ui {
namespace {
constexpr int WIDTHTW = 6375, HEIGHTTW = 2610, BUTTONTOPTW = 1680;
}

YesNo::YesNo(QWidget* parent, Caption caption) : QDialog(parent), framed_(caption == Caption::none) {
  setModal(true);
  fixedwindow(*this, QSize(px(WIDTHTW), px(HEIGHTTW)));
  const Qt::WindowFlags titlebuttons =
      Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
  if (framed_) {
    // No title bar: a window manager puts its minimise, maximise and close
    // buttons on a title bar whatever the window asks for, and none of
    // them may act here. The window draws its own raised border instead.
    setWindowFlags((windowFlags() & ~(titlebuttons | Qt::WindowTitleHint)) | Qt::FramelessWindowHint);
  } else {
    // A title without a close box: the question is answered by a button.
    setWindowFlags((windowFlags() & ~titlebuttons) | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  }
  static const char* captions[2] = {"&Yes", "&No"};
  for (int i = 0; i < 2; ++i) {
    buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    placetw(buttons[i], 1320 + i * 2160, BUTTONTOPTW, 1455, 495);
    connect(buttons[i], &QPushButton::clicked, this, [this, i] { answer(i); });
  }
  buttons[0]->setDefault(true);
  // The default look stays while the keyboard is elsewhere: the mark tells
  // when Yes has it.
  showfocusmark(*buttons[0]);
}

void YesNo::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (!framed_) return;
  QPainter painter(this);
  qDrawWinPanel(&painter, rect(), palette(), false);
}

QRect YesNo::questionplace() { return {px(240), px(120), px(5895), px(1335)}; }

void YesNo::fitquestion(QWidget& question, int height) {
  const QRect place = questionplace();
  const int grow = std::max(0, height - place.height());
  question.setGeometry(place.adjusted(0, 0, 0, grow));
  for (QPushButton* b : buttons) b->move(b->x(), px(BUTTONTOPTW) + grow);
  setFixedSize(px(WIDTHTW), px(HEIGHTTW) + grow);
}

}  // namespace ui
