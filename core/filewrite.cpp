// Whole files and sets of files replaced through temporary files, and the
// start-up finishing and tidying of what a cut-off write left.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/errors.h"
#include "core/files.h"
#include "core/filesys.h"

namespace core {

using namespace filesys;

// ---- temporary names ---------------------------------------------------------

namespace {
constexpr std::string_view TEMP_END = ".tmp";

bool plainmarkchar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

std::string thishost() {
  if (!faults().hostname.empty()) return faults().hostname;
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
  return buffer;
}

// The mark that earlier versions gave this machine's temporary files: the
// name's letters, digits and hyphens, at most 32 of them. Their files are
// still known as this machine's.
std::string oldhostmark(const std::string& hostname) {
  std::string out;
  for (const char c : hostname)
    if (out.size() < 32 && plainmarkchar(c)) out += c;
  return out.empty() ? std::string("host") : out;
}

std::string ourmark() { return hostmark(thishost()); }

bool digits(std::string_view t) {
  return !t.empty() && t.size() < 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

std::string filesys::hostmark(const std::string& hostname) {
  if (hostname.empty()) return "_";
  std::string out;
  for (const char c : hostname) {
    if (plainmarkchar(c)) {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02X", static_cast<unsigned char>(c));
      out += hex;
    }
  }
  return out;
}

// "." + the target's name + ".~" + machine mark + "~" + process + "~" +
// counter + ".tmp", so that start-up can tell which machine and process
// wrote one. A long target's name is cut so that the whole stays within
// the longest name a folder holds.
std::string filesys::tempname(const std::string& target, const std::string& mark, long pid, unsigned long serial) {
  const std::string tail = ".~" + mark + "~" + std::to_string(pid) + "~" + std::to_string(serial % 1000000000) +
                           std::string(TEMP_END);
  const std::size_t room = NAME_MAX > tail.size() + 1 ? NAME_MAX - tail.size() - 1 : 0;
  return "." + target.substr(0, std::min<std::size_t>(room, 160)) + tail;
}

std::optional<TempName> filesys::parsetempname(const std::string& name) {
  if (name.size() < 2 + TEMP_END.size() || name[0] != '.' ||
      name.compare(name.size() - TEMP_END.size(), TEMP_END.size(), TEMP_END) != 0)
    return std::nullopt;
  const std::string body = name.substr(0, name.size() - TEMP_END.size());
  const auto second = body.rfind('~');
  if (second == std::string::npos || second == 0) return std::nullopt;
  const auto first = body.rfind('~', second - 1);
  if (first == std::string::npos || first == 0) return std::nullopt;
  const auto start = body.rfind('~', first - 1);
  if (start == std::string::npos || start < 2 || body[start - 1] != '.') return std::nullopt;
  const std::string counter = body.substr(second + 1), process = body.substr(first + 1, second - first - 1);
  if (!digits(counter) || !digits(process) || first == start + 1) return std::nullopt;
  TempName t;
  t.target = body.substr(1, start - 2);
  t.mark = body.substr(start + 1, first - start - 1);
  t.pid = std::stol(process);
  return t;
}

// The steps that make a new file last, each with its fault point.
int filesys::syncfile(int fd, bool dataonly) {
  if (faulthere(faults().flushfile)) {
    errno = faults().error;
    return -1;
  }
  return dataonly ? ::fdatasync(fd) : ::fsync(fd);
}

int filesys::renamefile(const std::string& from, const std::filesystem::path& to) {
  if (faulthere(faults().rename)) {
    errno = faults().error;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

namespace {
// The process that wrote a temporary file of our naming on this machine
// (under this machine's mark or the one earlier versions gave it), or 0.
long tempwriter(const std::string& name) {
  const auto t = parsetempname(name);
  if (!t || (t->mark != ourmark() && t->mark != oldhostmark(thishost()))) return 0;
  return t->pid;
}

// True while a process of that number may be running: ours, or another
// user's (which kill may not even ask about).
bool mayberunning(long pid) {
  int err = faults().processerror;
  if (err == 0) err = ::kill(static_cast<pid_t>(pid), 0) == 0 ? 0 : errno;
  return err != ESRCH;
}

// Creates a temporary file beside target under a name no other writer
// uses (machine, process and a counter, made exclusive by O_EXCL), with
// the mode a new file gets (0666 less the umask). Gives the descriptor and
// sets temp to its name; -1 with errno on failure.
int createtemp(const std::filesystem::path& target, std::string& temp) {
  static std::atomic<unsigned long> serial{0};
  if (faults().tempserial) serial = *std::exchange(faults().tempserial, std::nullopt);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = (target.parent_path() / tempname(target.filename().string(), ourmark(), ::getpid(), ++serial)).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// ---- replacing a file ----------------------------------------------------------

// The file a whole-file write replaces: the name itself, or for a symbolic
// link the file the link finally names, so that the link stays and the
// file it names gets the new bytes. A link to a missing file (or a loop of
// links) is refused, as cp refuses to write through a dangling link:
// nothing is created at a place the link's maker may not have meant.
std::filesystem::path replacedfile(const std::filesystem::path& p) {
  struct stat ls {};
  if (::lstat(p.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) return p;
  std::error_code ec;
  auto target = std::filesystem::canonical(p, ec);
  if (ec) throw FileError(ErrPathFileAccess, describe(p) + ": a link to a missing file");
  return target;
}

// A new file written and flushed beside the file it is to replace.
struct Prepared {
  std::filesystem::path target;
  std::string temp;
};

Prepared prepare(const std::string& name, std::string_view bytes) {
  if (name.empty()) throw FileError(ErrBadFileName, "empty file name");
  // A record write cut off goes back first, so that no journal of the old
  // file outlives it.
  rollback(name);
  const auto p = replacedfile(datapath(name));
  // The target must be an ordinary file that may be written: a folder, a
  // pipe, a device or a view of the system is never replaced, and a
  // read-only file stays so.
  struct stat old {};
  const bool exists = ::stat(p.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode) || systemfs(p)) throw FileError(ErrPathFileAccess, describe(p) + ": not an ordinary file");
    if (::access(p.c_str(), W_OK) != 0) {
      const int err = errno;
      throw FileError(errnoerror(err), describe(p) + ": " + std::strerror(err));
    }
  }
  std::string temp;
  const int fd = createtemp(p, temp);
  if (fd < 0) {
    const int err = errno;
    throw FileError(err == ENOENT ? missingfileerror(p) : errnoerror(err), describe(p) + ": " + std::strerror(err));
  }
  bool open = true;
  try {
    // A replaced file keeps its mode and, where allowed, its owner; a new
    // one has the mode the temporary file was created with.
    if (exists) {
      if (::fchmod(fd, old.st_mode & 07777) != 0) {
        // The file keeps the mode it was created with.
      }
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the owner's own groups, or root, may give the file away.
      }
    }
    if (const int err = putdown(fd, bytes, -1, faults().wholeafter)) throwwritefailure(p, err);
    if (syncfile(fd) != 0) {
      const int err = errno;
      throw FileError(errnoerror(err), "flush failed: " + describe(p) + ": " + std::strerror(err));
    }
    open = false;
    if (::close(fd) != 0) throw FileError(ErrPathFileAccess, "close failed: " + describe(p));
  } catch (...) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  return {p, temp};
}

// Renames the new file over its target; when that fails the temporary
// file is removed (unless it is kept to finish a set), so the target stays
// its old file.
void putinplace(const Prepared& f, bool keep = false) {
  if (renamefile(f.temp, f.target) != 0) {
    const int err = errno;
    if (!keep) ::unlink(f.temp.c_str());
    throw FileError(errnoerror(err), describe(f.target) + ": " + std::strerror(err));
  }
}

// Makes the renames in the target's folder last; a failure is reported,
// though the new file is in place by then.
void flushfolder(const std::filesystem::path& target) {
  if (const int err = syncfolder(target.parent_path()))
    throw FileError(errnoerror(err), "flush failed: " + describe(target.parent_path()) + ": " + std::strerror(err));
}
}  // namespace

// ---- writing -------------------------------------------------------------------

void writewholefile(const std::string& name, const std::string& bytes) { writewholefiles({{name, bytes}}); }

void writewholefiles(std::initializer_list<std::pair<std::string, std::string_view>> files) {
  // Every new file is complete on disk before the first old one goes: the
  // new bytes go to temporary files beside the targets, which are flushed
  // and then renamed over them, so each target is either its old file or
  // the new one, never a part of either.
  std::vector<Prepared> ready;
  auto drop = [&ready](std::size_t from) {
    for (std::size_t j = from; j < ready.size(); ++j) ::unlink(ready[j].temp.c_str());
  };
  try {
    for (const auto& [name, bytes] : files) ready.push_back(prepare(name, bytes));
  } catch (...) {
    drop(0);
    throw;
  }
  if (ready.empty()) return;
  // A set is replaced under a note that names its new files: once the note
  // lasts on disk, the set is as good as replaced (readers take the new
  // files from it), and what a failure or a kill leaves undone tidyworkdir
  // finishes. Before that, a failure leaves every old file.
  std::vector<std::pair<std::filesystem::path, std::string>> pairs;
  for (const Prepared& f : ready) pairs.emplace_back(f.target, f.temp);
  const std::string note = ready.size() > 1 ? notetext(pairs) : std::string();
  std::filesystem::path notepath;
  if (!note.empty()) {
    notepath = notefor(ready.front().target);
    try {
      putinplace(prepare(std::filesystem::absolute(notepath).string(), note));
      flushfolder(notepath);
    } catch (...) {
      ::unlink(notepath.c_str());
      drop(0);
      throw;
    }
  }
  try {
    for (std::size_t i = 0; i < ready.size(); ++i) {
      try {
        putinplace(ready[i], i > 0 && !notepath.empty());
      } catch (...) {
        // Nothing replaced yet: the old set stays whole. Else the note stays
        // with the files still to be renamed.
        if (i == 0 || notepath.empty()) {
          drop(i + 1);
          if (!notepath.empty()) ::unlink(notepath.c_str());
          notepath.clear();
        }
        throw;
      }
    }
    flushfolder(ready.back().target);
  } catch (const FileError& e) {
    if (notepath.empty()) throw;
    throw SetUnfinished(e.number(), e.what());
  }
  if (!notepath.empty()) {
    ::unlink(notepath.c_str());
    if (syncfolder(notepath.parent_path()) != 0) {
      // The set is whole; a note that comes back after a power cut names
      // no new file any more and is removed at the next start.
    }
  }
}

void tidyworkdir() {
  const std::filesystem::path dir = workdir();
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 1 && name[0] == '.' && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  // Writes of records cut off are rolled back, each file whose writer is gone.
  for (const std::string& name : names)
    if (name.size() > 1 + JOURNAL_END.size() &&
        name.compare(name.size() - JOURNAL_END.size(), JOURNAL_END.size(), JOURNAL_END) == 0)
      rollback(name.substr(1, name.size() - 1 - JOURNAL_END.size()));
  // Sets first: their new files are what the set is finished from.
  std::vector<std::string> kept;
  for (const std::string& name : names)
    if (name.size() > NOTE_END.size() && name.compare(name.size() - NOTE_END.size(), NOTE_END.size(), NOTE_END) == 0) {
      const auto left = finishset(datapath(name));
      kept.insert(kept.end(), left.begin(), left.end());
    }
  for (const std::string& name : names) {
    const long writer = tempwriter(name);
    if (writer <= 0 || std::find(kept.begin(), kept.end(), name) != kept.end() || mayberunning(writer)) continue;
    const auto p = datapath(name);
    if (newfilethere(p)) ::unlink(p.c_str());
  }
}

}  // namespace core
