// The notes of sets of files replaced as one, and the opening of a set
// to be read as one replacement left it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include "core/errors.h"
#include "core/files.h"
#include "core/filesys.h"

namespace core {

using namespace filesys;

// ---- notes of sets -----------------------------------------------------------

std::filesystem::path filesys::notefor(const std::filesystem::path& first) {
  return first.parent_path() / ("." + first.filename().string() + std::string(NOTE_END));
}

std::string filesys::notetext(const std::vector<std::pair<std::filesystem::path, std::string>>& set) {
  std::string text;
  for (const auto& [path, newfile] : set) {
    const std::string target = path.filename().string();
    const std::string temp = std::filesystem::path(newfile).filename().string();
    if (path.parent_path() != set.front().first.parent_path() ||
        target.find('\n') != std::string::npos || temp.find('\n') != std::string::npos)
      return "";
    text += target + "\n" + temp + "\n";
  }
  return text;
}

namespace {
// A note names a few files: anything much larger is no note of ours.
constexpr std::uintmax_t MAX_NOTE = 65536;

// Which file a name names: device and inode, or nothing.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

Identity identityof(const struct stat& st) { return {st.st_dev, st.st_ino}; }

Identity identityat(const std::filesystem::path& p, bool follow = true) {
  struct stat st {};
  if ((follow ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) != 0) return {};
  return identityof(st);
}

// A note as read, held open so that the file it was cannot be mistaken for
// a later one: its identity, and the pairs (target, new file) it names of
// our naming, each new file for its own target; other lines are passed
// over. A note that cannot be read names nothing.
struct Note {
  int fd = -1;
  Identity identity;
  std::vector<std::pair<std::string, std::string>> pairs;
  Note() = default;
  Note(Note&& other) noexcept
      : fd(std::exchange(other.fd, -1)), identity(other.identity), pairs(std::move(other.pairs)) {}
  Note& operator=(Note&&) = delete;
  ~Note() {
    if (fd >= 0) ::close(fd);
  }
  // The new file named for target, or empty.
  std::string tempfor(const std::string& target) const {
    for (const auto& [t, temp] : pairs)
      if (t == target) return temp;
    return {};
  }
};

Note readnote(const std::filesystem::path& path) {
  Note note;
  note.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  // Only a note held open has an identity that no later note can take
  // over; one that cannot be opened (a link, say) is no note of ours and
  // is known by what its name names now.
  if (note.fd < 0) {
    if (errno != ENOENT) note.identity = identityat(path, false);
    return note;
  }
  struct stat st {};
  const bool ok = ordinary(note.fd, st);
  note.identity = identityof(st);
  if (!ok || static_cast<std::uintmax_t>(st.st_size) > MAX_NOTE) return note;
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  const long long got = readfully(note.fd, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string& target = lines[i];
    const std::string& temp = lines[i + 1];
    const auto parsed = parsetempname(temp);
    if (target.empty() || target.find('/') != std::string::npos || temp.find('/') != std::string::npos || !parsed ||
        parsed->target != target)
      continue;
    note.pairs.emplace_back(target, temp);
  }
  return note;
}

}  // namespace

bool filesys::newfilethere(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> filesys::finishset(const std::filesystem::path& notepath) {
  std::vector<std::string> left;
  const Note note = readnote(notepath);
  if (note.fd < 0) return left;
  const auto folder = notepath.parent_path();
  for (const auto& [target, temp] : note.pairs)
    if (newfilethere(folder / temp) && renamefile((folder / temp).string(), folder / target) != 0)
      left.push_back(temp);
  if (left.empty() && syncfolder(folder) == 0 && ::unlink(notepath.c_str()) == 0) syncfolder(folder);
  return left;
}

// ---- reading a set -------------------------------------------------------------

namespace {
std::function<void(int)>& setreadhook() {
  static std::function<void(int)> hook;
  return hook;
}

// Tries to open a set before giving up; each try fails only when another
// program renamed one of its files during the try.
constexpr int SET_TRIES = 100;
}  // namespace

void setsetreadhook(std::function<void(int)> hook) { setreadhook() = std::move(hook); }

OpenSet& OpenSet::operator=(OpenSet&& other) noexcept {
  if (this != &other) {
    for (File& f : files_)
      if (f.fd >= 0) ::close(f.fd);
    files_ = std::move(other.files_);
    other.files_.clear();
  }
  return *this;
}

OpenSet::~OpenSet() {
  for (File& f : files_)
    if (f.fd >= 0) ::close(f.fd);
}

OpenSet::File OpenSet::take(std::size_t i) {
  if (i >= files_.size()) return {-1, ErrBadFileName};
  return std::exchange(files_[i], File{-1, files_[i].error});
}

// A set is read as one replacement left it. While a committed note is
// there, each file is its new file (still under its temporary name, or
// renamed already); without one, each file is the one its name names.
// Every file is held open while the names and the note are looked at
// again: when each name (or its new file's name) still names the file
// that was opened, and the note is the one read at first, all the files
// were the set at one moment, and at that moment no note was being
// carried out other than the one followed. Files held open cannot be
// removed and their inodes reused, so the comparison is exact.
OpenSet openset(const std::vector<std::string>& names) {
  if (names.empty()) return OpenSet();
  const std::filesystem::path notepath = notefor(datapath(names.front()));
  const std::filesystem::path folder = notepath.parent_path();
  for (int attempt = 1; attempt <= SET_TRIES; ++attempt) {
    const Note note = readnote(notepath);
    if (setreadhook()) setreadhook()(0);
    std::vector<OpenSet::File> files;
    std::vector<Identity> opened;
    std::vector<std::filesystem::path> newfiles;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string temp = note.tempfor(datapath(names[i]).filename().string());
      newfiles.push_back(temp.empty() ? std::filesystem::path() : folder / temp);
      const bool fromnote = !temp.empty() && newfilethere(newfiles.back());
      const std::filesystem::path path = fromnote ? newfiles.back() : datapath(names[i]);
      OpenSet::File f;
      try {
        f.fd = openpath(path);
        struct stat st {};
        ::fstat(f.fd, &st);
        opened.push_back(identityof(st));
      } catch (const FileError& e) {
        f.error = e.number();
        opened.push_back(identityat(path));
      }
      files.push_back(f);
      if (setreadhook()) setreadhook()(static_cast<int>(i + 1));
    }
    OpenSet set(std::move(files));
    bool same = identityat(notepath, false) == note.identity;
    for (std::size_t i = 0; same && i < names.size(); ++i)
      same = identityat(datapath(names[i])) == opened[i] ||
             (!newfiles[i].empty() && opened[i] != Identity{} && identityat(newfiles[i]) == opened[i]);
    if (same) return set;
    if (attempt > 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Replaced again and again while it was read: no set is had.
  return OpenSet(std::vector<OpenSet::File>(names.size(), OpenSet::File{-1, ErrPathFileAccess}));
}

}  // namespace core
