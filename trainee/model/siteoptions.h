// The site options of vqfile.ini and what the logon sets: the reading of
// one options item (its tag, its value, the log test and the ID list test),
// the logon's rules for a typed ID and name, and the menu's caption after
// it. What the student is told or asked goes through Dialogs, which the
// windows provide. Standard C++ only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace trainee {

inline constexpr const char* OPTIONS_FILE = "vqfile.ini";
// Log files above this size draw a warning at start-up.
inline constexpr unsigned long LOG_WARNING_SIZE = 64000;
// Silent repeats of a denied log file open or write before the user is asked.
inline constexpr int LOG_SILENT_RETRIES = 1000;

struct SiteOptions {
  bool promptflag = false, askname = false, askid = false, logdate = false, logtime = false;
  bool optpractice = false, optcalcoff = false, optnoshowme = false, recording = false;
  bool optnoprogress = false, optnocorrect = false, optnopass = false, keeplogid = false;
  std::string saveprompt, username, logfile, loginprompt, logfolder, idlistfile;
  std::string userid = std::string(12, ' ');
  std::string starttime, startdate;  // when the last options item was read
  std::string retrymessage;          // the retry question of the Yes/No window
  bool retryflag = false;

  // Start leads to the logon window: results are logged and an ID or a
  // name is asked for.
  bool logonasked() const { return recording && (askid || askname); }
};

// What the rules tell the student and ask, shown by the windows: a message
// titled "Dosavo Message", a notice with the program's own title, and the
// question whether to try a denied log file again (true for Yes).
struct Dialogs {
  std::function<void(const std::string&)> message;
  std::function<void(const std::string&)> notice;
  std::function<bool(const std::string&)> tryagain;
};

// Processes one item of the options file (blanks already removed at both
// ends). False when the user gave up on a denied log file: the item ends
// there, before its time stamp.
bool readoptionitem(SiteOptions& o, const std::string& item, const Dialogs& dialogs);

// The open of the log test: opens the log file for appending (creating it)
// and closes it, throwing core::FileError on failure. Tests replace it to
// meet failures that their machine cannot produce (nullptr restores it).
void setlogtestopen(std::function<void(const std::string&)> open);

// The start of every message about the log file.
std::string logprefix(const std::string& logfile);
// The sentence that refuses a log file which is a symbolic link.
std::string linkrefusal(const std::string& logfile);

// The logon's rules for a typed ID (blanks at both ends removed).
// The user ID kept for the run: the first 12 characters, blank-padded.
std::string useridof(const std::string& id);
// Whether the ID may name a per-ID log file: a path separator or ".."
// would put the log somewhere other than the log folder.
bool safelogid(const std::string& id);
// The per-ID log file: the log folder (which ends with its own separator),
// the first 8 characters of the padded user ID, then ".LOG".
std::string idlogfile(const std::string& logfolder, const std::string& userid);
// The sentence that refuses a per-ID log file which is a symbolic link.
std::string idlinkrefusal(const std::string& logfile);

// Whether the ID list file holds the ID: an item matches when, with blanks
// removed at both ends, it equals the ID in any mix of capitals. Reading
// stops at the first match. FileError when the file cannot be read.
bool idinlist(const std::string& listfile, const std::string& id);

// What the logon window's O.K. refuses: the message and its title (empty
// for the program's own title). An empty text refuses without a word (the
// ID list cannot be read).
struct LogonRefusal {
  std::string text, title;
};
inline constexpr const char* FORMTITLE = "Please complete the form...";
// Checks the typed ID and name (blanks at both ends removed) as the site
// options ask, sets the user ID and name, and with one log per ID names
// the student's log file and creates it. Nothing when the logon may go on.
std::optional<LogonRefusal> logon(SiteOptions& o, const std::string& id, const std::string& name);

// The menu's caption once the logon window hands over to it.
std::string menucaption(const SiteOptions& o);

}  // namespace trainee
