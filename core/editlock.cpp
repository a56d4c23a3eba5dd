#include "core/editlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "core/files.h"
#include "core/filesys.h"

namespace core {

using namespace filesys;

namespace {

// The longest machine name a lock file is read for.
constexpr std::size_t MACHINE_LENGTH = 64;

std::filesystem::path lockpath(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = datapath(name);
  // A link and the file it names share one lock.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
  if (!ec) p = resolved;
  return p.parent_path() / ("." + p.filename().string() + ".lock");
}

std::string thismachine() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
  return buffer;
}

// The machine a lock file names: its first line, printable characters only.
std::string holder(int fd) {
  char buffer[MACHINE_LENGTH] = {};
  const long long got = readfully(fd, buffer, sizeof buffer, 0);
  std::string out;
  for (long long i = 0; i < got && buffer[i] != '\n'; ++i)
    if (buffer[i] >= 32 && buffer[i] < 127) out += buffer[i];
  return out;
}

int setlock(int fd, short type) {
  if (faults().lockerror != 0) {
    errno = faults().lockerror;
    return -1;
  }
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &l);
}

bool sameinode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

[[noreturn]] void throwinuse(const std::string& name, const std::string& machine) {
  throw FileInUse(datapath(name).string() + ": in use by another editor", machine);
}

}  // namespace

std::shared_ptr<EditLock> EditLock::take(const std::string& name) {
  std::shared_ptr<EditLock> lock(new EditLock);
  lock->path_ = lockpath(name).string();
  // A holder removes its lock file while it still holds the lock, so a
  // lock had on a file that the name no longer names is no lock: the
  // name is opened afresh. Each try fails only when another editor let go
  // of the file during it.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(lock->path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      // Another user's lock file that this user may only read: it is
      // asked whether it is held; if not, the file is used without a lock.
      if (const int seen = ::open(lock->path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); seen >= 0) {
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        const bool held = ::fcntl(seen, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
        const std::string machine = held ? holder(seen) : std::string();
        ::close(seen);
        if (held) throwinuse(name, machine);
      }
    }
    // No lock file can be made here (a read-only folder, a name too long,
    // something else of that name): the folder is used as without locks.
    if (fd < 0) return lock;
    struct stat mine {};
    if (!ordinary(fd, mine)) {
      ::close(fd);
      return lock;
    }
    if (setlock(fd, F_WRLCK) != 0) {
      const int err = errno;
      if (err == EINTR) {
        ::close(fd);
        continue;
      }
      if (err == EAGAIN || err == EACCES) {
        const std::string machine = holder(fd);
        ::close(fd);
        throwinuse(name, machine);
      }
      ::close(fd);
      lock->nolocks_ = true;  // no locks on this file system (ENOLCK, EINVAL, EOPNOTSUPP)
      return lock;
    }
    struct stat named {};
    if (::stat(lock->path_.c_str(), &named) != 0 || !sameinode(mine, named)) {
      ::close(fd);
      continue;
    }
    // Every user of the folder may take the lock after this one; the file
    // holds nothing but the holder's machine, for a refused editor's message.
    if (::fchmod(fd, 0666) != 0) {
      // Another user's file: its mode stays.
    }
    const std::string machine = thismachine() + "\n";
    if (::ftruncate(fd, 0) != 0 || putdown(fd, machine, 0, std::nullopt) != 0) {
      // The lock holds all the same; only the machine is not told.
    }
    lock->fd_ = fd;
    return lock;
  }
  throwinuse(name, std::string());
}

EditLock::~EditLock() {
  if (fd_ < 0) return;
  // Removed while still held: an editor that opened it meanwhile finds,
  // once it has the lock, that the name names another file, and tries again.
  ::unlink(path_.c_str());
  ::close(fd_);
}

bool EditLock::covers(const std::string& name) const { return !name.empty() && lockpath(name).string() == path_; }

std::string nolockstext(const std::string& file) {
  return "The file " + file +
         " cannot be locked in its folder, so the tool cannot keep other copies of it from editing the same file "
         "at the same time. Make sure that no one else edits it while you do.";
}

}  // namespace core
