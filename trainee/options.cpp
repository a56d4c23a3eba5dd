/*
 * Connects readoptionitem's Dialogs to the program's message boxes and to the Frmsave Yes/No
 * window, and stamps the time and date that the log entry shows. readoption stamps them only when
 * the item was not given up.
 */
#include "trainee/options.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include "core/ui/messages.h"
#include "core/ui/textconv.h"
#include "trainee/app.h"
#include "trainee/frmsave.h"

namespace trainee {

namespace {

std::string timeof(const QTime& time) { return ui::toansi(time.toString(QStringLiteral("HH:mm:ss"))); }

std::string dateof(const QDate& date) {
  // The system's short date form, with the year in full.
  QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  // For example, "dd/MM/yy" becomes "dd/MM/yyyy"; a format that already has "yyyy" is left alone.
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return ui::toansi(QLocale::system().toString(date, format));
}

}  // namespace

Dialogs dialogs(Dosavo& app) {
  Dialogs d;
  d.message = showdosavomessage;
  d.notice = [](const std::string& text) { ui::showbox(nullptr, ui::fromansi(text), APPTITLE); };
  // The Yes/No window asks in its retry mode: retryflag stays true for Yes.
  d.tryagain = [&app](const std::string& question) {
    app.options.retrymessage = question;
    app.options.retryflag = true;
    {
      // The window lives only inside this block, so it is gone before retryflag is read.
      Frmsave window(app);
      ui::runmodal(window);
    }
    return app.options.retryflag;
  };
  return d;
}

void readoption(Dosavo& app, const std::string& item) {
  if (readoptionitem(app.options, item, dialogs(app))) stamptime(app);
}

std::string timetext() { return timeof(QTime::currentTime()); }

void stamptime(Dosavo& app) { stamptime(app, std::chrono::system_clock::now()); }

void stamptime(Dosavo& app, std::chrono::system_clock::time_point when) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  // Milliseconds since the epoch, turned into local date and time by QDateTime.
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
  app.options.starttime = timeof(at.time());
  app.options.startdate = dateof(at.date());
}

void showdosavomessage(const std::string& text) {
  ui::showbox(nullptr, ui::fromansi(text), QStringLiteral("Dosavo Message"));
}

}  // namespace trainee
