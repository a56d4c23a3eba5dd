#include "core/ui/panel.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace ui {
namespace {
// The smallest type a text is set in to fit.
constexpr double MINPOINTS = 6.0;
}  // namespace

void fittext(QLabel& label) {
  bool ok = false;
  const double design = label.property("dosavopointsize").toDouble(&ok);
  QFont font = label.font();
  if (!ok) {
    label.setProperty("dosavopointsize", font.pointSizeF());
  } else if (font.pointSizeF() != design) {
    font.setPointSizeF(design);
    label.setFont(font);
  }
  // The room for a line; a wrapping label breaks lines between words only,
  // so its longest word (a title without blanks) must fit the room too.
  const int room = label.contentsRect().width() - 2 * label.margin();
  const QStringList words = label.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  const auto toolarge = [&label, &font, &words, room] {
    const QFontMetrics metrics(font);
    if (!label.wordWrap()) return metrics.horizontalAdvance(label.text()) > room;
    for (const QString& word : words)
      if (metrics.horizontalAdvance(word) > room) return true;
    return label.heightForWidth(label.width()) > label.height();
  };
  while (toolarge() && font.pointSizeF() > MINPOINTS) {
    font.setPointSizeF(std::max(MINPOINTS, font.pointSizeF() - 0.5));
    label.setFont(font);
  }
}

QFont fittedfont(QFont font, const QString& text, int room) {
  while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > MINPOINTS)
    font.setPointSizeF(std::max(MINPOINTS, font.pointSizeF() - 0.5));
  return font;
}

}  // namespace ui
