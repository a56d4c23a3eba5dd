#include "core/ui/typing.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <memory>

#include "core/ui/textconv.h"

namespace ui {

QString unstorable(const QString& text) {
  for (qsizetype at = 0; at < text.size(); ++at) {
    // A character beyond the 16-bit range is held in two halves.
    const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(at, length);
    if (!fitsansi(character)) return character;
    at += length - 1;
  }
  return {};
}

QString unstorablemessage(const QString& character, const QString& program) {
  return QStringLiteral("The character \u201C") + character + QStringLiteral("\u201D cannot be stored by ") + program +
         QStringLiteral(". Please type it without that character.");
}

bool altcharacter(const QKeyEvent* event) {
  // AltGr, which types characters on many keyboards, is not Alt here; on
  // Windows it arrives as Ctrl and Alt together.
  const Qt::KeyboardModifiers m = event->modifiers();
  return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !event->text().isEmpty() &&
         event->text().at(0).isPrint();
}

namespace {
// A control that types what it is given.
bool takestext(const QWidget* w) {
  if (const auto* list = qobject_cast<const QComboBox*>(w)) return list->isEditable();
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(w)) return !box->isReadOnly();
  if (const auto* box = qobject_cast<const QTextEdit*>(w)) return !box->isReadOnly();
  return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// Watches every key press of the program: an access key that nothing
// answered reaches the control with the focus, which is not to type it.
class AltCharacters : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::KeyPress && watched->isWidgetType() &&
           altcharacter(static_cast<QKeyEvent*>(event)) && takestext(static_cast<QWidget*>(watched));
  }
};

class NoEscape : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  }
};
}  // namespace

void typenothingwithalt() {
  static QPointer<QObject> filter;
  QCoreApplication* program = QCoreApplication::instance();
  if (program == nullptr || !filter.isNull()) return;
  filter = new AltCharacters(program);
  program->installEventFilter(filter);
}

void ignoreescape(QWidget& window) { window.installEventFilter(new NoEscape(&window)); }

void keepstorable(QLineEdit& box, std::function<void(const QString& character)> refused) {
  // The text and cursor after the last change the box took.
  struct Kept {
    QString text;
    int cursor = 0;
  };
  auto kept = std::make_shared<Kept>(Kept{box.text(), box.cursorPosition()});
  QPointer<QLineEdit> self = &box;
  QObject::connect(&box, &QLineEdit::cursorPositionChanged, &box, [kept, self](int, int now) {
    if (self->text() == kept->text) kept->cursor = now;
  });
  QObject::connect(&box, &QLineEdit::textChanged, &box, [kept, self, refused](const QString& text) {
    const QString bad = unstorable(text);
    if (bad.isEmpty() || !self->isModified()) {
      kept->text = text;
      kept->cursor = self->cursorPosition();
      return;
    }
    self->setText(kept->text);
    self->setCursorPosition(kept->cursor);
    if (refused) refused(bad);
  });
}

}  // namespace ui
