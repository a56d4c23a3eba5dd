#include "trainee/model/siteoptions.h"

#include <string_view>

#include "core/errors.h"
#include "core/files.h"
#include "core/listfile.h"
#include "core/text.h"

namespace trainee {

namespace {

std::function<void(const std::string&)>& logtestopen() {
  static std::function<void(const std::string&)> open;
  return open;
}

// Whether the item starts with the tag, capitals and small letters alike.
bool hastag(const std::string& upperitem, std::string_view tag) {
  return upperitem.compare(0, tag.size(), tag) == 0;
}

// The rest of the item after the tag, blanks removed at both ends.
std::string tagvalue(const std::string& item, std::string_view tag) {
  return core::trim(std::string_view(item).substr(tag.size()));
}

enum class LogTest { Opened, Failed, GivenUp };

// Opens the log file for appending (creating it) and closes it again. A
// denied file is tried again at once, silently, up to 1000 times in a row;
// then the user is asked whether to go on trying.
LogTest openlog(SiteOptions& o, const Dialogs& dialogs) {
  const std::string prefix = logprefix(o.logfile);
  int failures = 0;
  for (;;) {
    try {
      if (logtestopen())
        logtestopen()(o.logfile);
      else
        core::touchappend(o.logfile);
      return LogTest::Opened;
    } catch (const core::LinkRefused&) {
      dialogs.message(linkrefusal(o.logfile) + " A log file will not be kept. Please change the name of the log file.");
      return LogTest::Failed;
    } catch (const core::FileError& e) {
      const int n = e.number();
      switch (n) {
        case core::ErrBadFileName:
        case core::ErrFileNotFound:
        case core::ErrBadFileMode:
          dialogs.message(prefix + "Unfortunately the file name is illegal. Please change it.");
          return LogTest::Failed;
        case core::ErrPathNotFound:
          dialogs.message(prefix + "Unfortunately there is no such path. Please change the name of the log file.");
          return LogTest::Failed;
        case core::ErrPermission:
        case core::ErrPathFileAccess: {
          if (++failures <= LOG_SILENT_RETRIES) continue;
          const bool again =
              dialogs.tryagain(prefix + "Access was denied to this file. Would you like to try accessing it again?");
          o.retryflag = false;
          if (again) {
            failures = 0;
            continue;
          }
          o.recording = false;
          return LogTest::GivenUp;
        }
        default:
          dialogs.message(prefix + "Unfortunately an error occurred trying to access it or create it (Error Number " +
                          core::numtext(n) +
                          "). A log file will not be kept. Please check or delete the vqfile.ini file to correct the "
                          "problem.");
          return LogTest::Failed;
      }
    }
  }
}

}  // namespace

void setlogtestopen(std::function<void(const std::string&)> open) { logtestopen() = std::move(open); }

std::string logprefix(const std::string& logfile) {
  return "Dosavo tryed to access the log file: " + logfile + " which was specified in the vqfile.ini file. ";
}

std::string linkrefusal(const std::string& logfile) {
  return logprefix(logfile) + "Unfortunately it is a symbolic link, which Dosavo does not follow.";
}

bool readoptionitem(SiteOptions& o, const std::string& item, const Dialogs& dialogs) {
  const std::string up = core::upper(item);

  if (hastag(up, "<KEEP LOG>")) {
    o.logfile = tagvalue(item, "<KEEP LOG>");
    switch (openlog(o, dialogs)) {
      case LogTest::GivenUp:
        // The user chose not to try again: the item ends here.
        return false;
      case LogTest::Failed:
        // The failure has been reported once; a log that cannot be opened
        // is not kept, rather than met again when the run ends.
        o.recording = false;
        break;
      case LogTest::Opened:
        try {
          if (core::filesize(o.logfile) > LOG_WARNING_SIZE)
            dialogs.notice("The log file " + o.logfile + " is getting rather big. You should consider deleting it.");
        } catch (const core::FileError&) {
          // The file was opened a moment ago; a size that cannot be read
          // just gives no warning.
        }
        if (!o.logfile.empty()) o.recording = true;
        break;
    }
  }
  if (hastag(up, "<PROMPT>")) {
    o.saveprompt = tagvalue(item, "<PROMPT>");
    o.promptflag = true;
  }
  if (hastag(up, "<ID>")) o.askid = true;
  if (hastag(up, "<NAME>")) o.askname = true;
  if (hastag(up, "<DATE>")) o.logdate = true;
  if (hastag(up, "<TIME>")) o.logtime = true;
  if (hastag(up, "<OPTION PRACTICE>")) o.optpractice = true;
  if (hastag(up, "<OPTION CALCULATOR OFF>")) o.optcalcoff = true;
  if (hastag(up, "<OPTION NO SHOWME>")) o.optnoshowme = true;
  if (hastag(up, "<PROGRESS BUTTON DISABLED>")) o.optnoprogress = true;
  if (hastag(up, "<PROMPT LOGIN>")) o.loginprompt = tagvalue(item, "<PROMPT LOGIN>");
  if (hastag(up, "<OPTION NO CORRECT ANSWER>")) o.optnocorrect = true;
  if (hastag(up, "<OPTION NO PASS>")) o.optnopass = true;
  if (hastag(up, "<ID CHECK>")) {
    o.idlistfile = tagvalue(item, "<ID CHECK>");
    try {
      core::ItemReader test(o.idlistfile);
    } catch (const core::FileError&) {
      dialogs.message("Dosavo tried to access the file " + o.idlistfile +
                      " but could not find it. Please check the vqfile.ini file and ensure that this is the correct "
                      "path.");
      o.idlistfile.clear();
    }
  }
  if (hastag(up, "<KEEP LOG ID>")) {
    o.askid = true;
    o.recording = true;
    o.keeplogid = true;
    o.logfolder = tagvalue(item, "<KEEP LOG ID>");
  }
  return true;
}

std::string useridof(const std::string& id) { return core::fixwidth(id, 12); }

bool safelogid(const std::string& id) {
  return id.find('/') == std::string::npos && id.find('\\') == std::string::npos && id.find("..") == std::string::npos;
}

std::string idlogfile(const std::string& logfolder, const std::string& userid) {
  return logfolder + userid.substr(0, 8) + ".LOG";
}

std::string idlinkrefusal(const std::string& logfile) {
  return "The log file " + logfile + " is a symbolic link, which Dosavo does not follow. Please tell your supervisor.";
}

bool idinlist(const std::string& listfile, const std::string& id) {
  core::ItemReader reader(listfile);
  const std::string wanted = core::upper(id);
  while (!reader.eof())
    if (core::upper(core::trim(reader.item())) == wanted) return true;
  return false;
}

std::optional<LogonRefusal> logon(SiteOptions& o, const std::string& id, const std::string& name) {
  if (id.empty() && o.askid) return LogonRefusal{"You are required to enter a valid ID number", FORMTITLE};
  if (name.empty() && o.askname) return LogonRefusal{"You are required to enter your name", FORMTITLE};
  o.userid = useridof(id);
  o.username = name;
  if (!o.idlistfile.empty()) {
    bool found = false;
    try {
      found = idinlist(o.idlistfile, id);
    } catch (const core::FileError&) {
      // The list cannot be read (removed since start-up): the click ends
      // without a message and the window stays open.
      return LogonRefusal{};
    }
    if (!found) return LogonRefusal{"Your ID number was not found in the database", ""};
  }
  if (o.keeplogid) {
    // The ID becomes part of a file name in the log folder: a path
    // separator or ".." would put the log somewhere else.
    if (!safelogid(id)) return LogonRefusal{"Your ID number may not contain \"/\", \"\\\" or \"..\"", FORMTITLE};
    o.logfile = idlogfile(o.logfolder, o.userid);
    try {
      core::touchappend(o.logfile);
    } catch (const core::LinkRefused&) {
      return LogonRefusal{idlinkrefusal(o.logfile), "Error ..."};
    } catch (const core::FileError&) {
      return LogonRefusal{
          "There was an error trying to write to " + o.logfile + "Please check your ID and / or the file vqfile.ini",
          "Error ..."};
    }
  }
  return std::nullopt;
}

std::string menucaption(const SiteOptions& o) {
  std::string caption = "Dosavo  ~ ";
  if (o.recording && o.askid) caption += " User ID: " + o.userid;
  if (o.recording && o.askname) caption += " Name: " + o.username;
  if (!o.recording) caption += "Practice Mode";
  return caption;
}

}  // namespace trainee
