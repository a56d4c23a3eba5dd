// Record files: reads and writes of one record in place, each under a
// lock on the record's bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "core/errors.h"
#include "core/files.h"
#include "core/filesys.h"

namespace core {

using namespace filesys;

namespace {
// Reads length bytes at offset, under a shared lock on them that the
// caller holds; nothing when the file does not hold them whole. Under that
// lock no writer is at work on them, so a journal found is of a write cut
// off, whose old bytes are taken (unless the caller knows there is none).
std::optional<std::string> readheld(int fd, const std::filesystem::path& p, std::uintmax_t offset,
                                    std::size_t length, bool nojournal = false) {
  std::string bytes(length, '\0');
  const long long got = readfully(fd, bytes.data(), length, static_cast<long long>(offset));
  if (got < 0) {
    const int err = errno;
    throw FileError(ErrPathFileAccess, "read failed: " + describe(p) + ": " + std::strerror(err));
  }
  // Cut short: the file ends before the record does.
  if (static_cast<std::size_t>(got) < length) return std::nullopt;
  // A write cut off: the record as it was before, or nothing when it was
  // being appended.
  if (const auto journal = nojournal ? std::nullopt : pendingjournal(fd, p)) {
    journal->undo(bytes, offset);
    if (bytes.size() < length) return std::nullopt;
  }
  return bytes;
}

// The same, taking the lock (the one read loop of record files).
std::optional<std::string> readlocked(int fd, const std::filesystem::path& p, std::uintmax_t offset,
                                      std::size_t length) {
  const RangeLock lock(fd, F_RDLCK, offset, length);
  if (!lock.held()) throwlocked(p);
  return readheld(fd, p, offset, length);
}

enum class Quick { Read, Beyond, Other };

// A file that had been left alone for this long when it was found without
// a journal gets a new change time from any write after that (the clock
// that stamps changes moves in steps far shorter than this): while its
// change time stays, it has no journal either.
constexpr std::chrono::seconds QUIET(2);

// The record file read last, kept open between reads, with the identity
// of the file it was opened on, and the change time it had when it was
// last found quiet without a journal.
struct OpenRecordFile {
  std::string path;
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  bool quiet = false;
  struct timespec changed {};
  void drop() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    path.clear();
    quiet = false;
  }
  bool unchanged(const struct stat& st) const {
    return quiet && st.st_ctim.tv_sec == changed.tv_sec && st.st_ctim.tv_nsec == changed.tv_nsec;
  }
  // Notes, after a look for a journal found none, whether the file had
  // been left alone long enough to skip the next looks.
  void lookedat(const struct stat& st) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    quiet = now.tv_sec - st.st_ctim.tv_sec > QUIET.count();
    changed = st.st_ctim;
  }
  ~OpenRecordFile() { drop(); }
};

OpenRecordFile& lastrecordfile() {
  static OpenRecordFile f;
  return f;
}

// The ordinary case: an existing ordinary file, read at the record's
// offset. The name is looked up at every read; the descriptor kept from the
// last read is used while the name still names the same file, so a record
// written in place is read as it now stands and a file replaced by a new
// one under the same name is opened afresh. Anything else (a missing file,
// which opening a record file creates; a folder or other thing of that
// name; a file that cannot be opened for reading; a bad record number) is
// left to RecordFile, which gives the same records and the same failures.
// With the descriptor kept, the name is looked up under the record's lock,
// so that what it tells (the change time included) holds for the read.
Quick quickread(const std::filesystem::path& p, std::size_t length, long record, std::string& bytes) {
  if (record < 1 || length == 0) return Quick::Other;
  const auto index = static_cast<std::uintmax_t>(record - 1);
  const auto offset = index * length;
  OpenRecordFile& f = lastrecordfile();
  // The record as read: a descriptor that fails a read is not kept.
  auto outcome = [&](auto read) {
    std::optional<std::string> got;
    try {
      got = read();
    } catch (const FileError&) {
      f.drop();
      throw;
    }
    if (!got) return Quick::Beyond;
    bytes = std::move(*got);
    return Quick::Read;
  };
  struct stat st {};
  if (f.fd >= 0 && f.path == p.native() && index <= MAX_RECORD_NUMBER) {
    const RangeLock lock(f.fd, F_RDLCK, offset, length);
    if (lock.held() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && f.device == st.st_dev &&
        f.inode == st.st_ino) {
      if (offset + length > static_cast<std::uintmax_t>(st.st_size)) return Quick::Beyond;
      return outcome([&] {
        std::optional<std::string> got = readheld(f.fd, p, offset, length, true);
        if (got && !f.unchanged(st)) {
          if (const auto journal = pendingjournal(f.fd, p)) {
            journal->undo(*got, offset);
            if (got->size() < length) got.reset();
          } else {
            // None: the change time now tells whether the next reads need look.
            f.lookedat(st);
          }
        }
        return got;
      });
    }
    if (!lock.held()) {
      f.drop();
      throwlocked(p);
    }
  }
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Quick::Other;
  if (f.fd < 0 || f.device != st.st_dev || f.inode != st.st_ino || f.path != p.native()) {
    f.drop();
    // Not blocking: a pipe put in place of the file must not wait for a writer.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Quick::Other;
    if (!ordinary(fd, st)) {
      ::close(fd);
      return Quick::Other;
    }
    f.fd = fd;
    f.path = p.native();
    f.device = st.st_dev;
    f.inode = st.st_ino;
  }
  if (index > MAX_RECORD_NUMBER || offset + length > static_cast<std::uintmax_t>(st.st_size)) return Quick::Beyond;
  return outcome([&] { return readlocked(f.fd, p, offset, length); });
}

}  // namespace

std::optional<std::string> readrecord(const std::string& name, std::size_t length, long record) {
  if (!name.empty()) {
    std::string bytes;
    switch (quickread(datapath(name), length, record, bytes)) {
      case Quick::Read: return bytes;
      case Quick::Beyond: return std::nullopt;
      case Quick::Other: break;
    }
  }
  RecordFile f(name, length);
  return f.read(record);
}

namespace {
// Opens a record file for reading and writing, or for reading alone when
// it may not be written. A missing file is created empty, but never
// through a link to a missing file. Not blocking: a pipe of that name
// must not wait for a writer.
int openrecordfile(const std::filesystem::path& p, bool& writable, bool& created) {
  constexpr int FLAGS = O_NONBLOCK | O_CLOEXEC;
  writable = true;
  created = false;
  int fd = ::open(p.c_str(), O_RDWR | FLAGS);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | FLAGS, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
      struct stat ls {};
      if (::lstat(p.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode))
        throw FileError(ErrPathFileAccess, describe(p) + ": a link to a missing file");
      fd = ::open(p.c_str(), O_RDWR | FLAGS);  // made meanwhile by another program
    }
    if (fd < 0) throwopenerror(p, errno);
  }
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
    // A read-only file can still be read.
    writable = false;
    fd = ::open(p.c_str(), O_RDONLY | FLAGS);
  }
  if (fd < 0) throwopenerror(p, errno);
  requireordinary(fd, p);
  return fd;
}
}  // namespace

RecordFile::RecordFile(const std::string& name, std::size_t length)
    : path_(datapath(name)), length_(length) {
  if (name.empty()) throw FileError(ErrBadFileName, "empty file name");
  fd_ = openrecordfile(path_, writable_, created_);
}

RecordFile::~RecordFile() { close(); }

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::uintmax_t RecordFile::size() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  // An append cut off counts as not made.
  if (const auto journal = pendingjournal(fd_, path_)) return std::min<std::uintmax_t>(journal->length, st.st_size);
  return static_cast<std::uintmax_t>(st.st_size);
}

std::optional<std::string> RecordFile::read(long record) {
  if (fd_ < 0) throw FileError(ErrBadFileName, "file not open");
  if (record < 1) throw FileError(ErrBadFileName, "bad record number");
  // A record number so large that its offset is past any file lies beyond
  // the end (and must not wrap round to a small offset).
  if (static_cast<std::uintmax_t>(record - 1) > MAX_RECORD_NUMBER) return std::nullopt;
  const auto offset = static_cast<std::uintmax_t>(record - 1) * length_;
  return readlocked(fd_, path_, offset, length_);
}

void RecordFile::write(long record, const std::string& bytes) { write({{record, bytes}}); }

void RecordFile::write(const std::vector<std::pair<long, std::string>>& records) {
  if (fd_ < 0) throw FileError(ErrBadFileName, "file not open");
  if (records.empty()) return;
  std::vector<std::string> out;
  std::vector<Piece> pieces;
  std::uintmax_t from = UINTMAX_MAX, to = 0;
  for (const auto& [record, bytes] : records) {
    if (record < 1 || static_cast<std::uintmax_t>(record - 1) > MAX_RECORD_NUMBER)
      throw FileError(ErrBadFileName, "bad record number");
    out.push_back(bytes);
    out.back().resize(length_, ' ');
    const auto offset = static_cast<std::uintmax_t>(record - 1) * length_;
    from = std::min(from, offset);
    to = std::max(to, offset + length_);
  }
  for (std::size_t i = 0; i < records.size(); ++i)
    pieces.push_back({static_cast<std::uintmax_t>(records[i].first - 1) * length_, out[i]});
  if (!writable_) throw FileError(ErrPermission, "write failed: " + describe(path_) + " is read-only");
  // One writer at a time: a journal found now is of one that is gone, and
  // goes back before anything else is written.
  const RangeLock writer(fd_, F_WRLCK, WRITER_BYTE, 1);
  if (!writer.held()) throwlocked(path_);
  // A journal that cannot be rolled back now is never written over.
  if (!rollbacklocked(fd_, path_)) throwlocked(path_);
  const RangeLock lock(fd_, F_WRLCK, from, to - from);
  if (!lock.held()) throwlocked(path_);
  try {
    journalledwrite(fd_, path_, pieces);
  } catch (const FileError&) {
    // A file this object created, still empty, goes again: a write that
    // failed leaves no file where there was none.
    struct stat st {}, now {};
    const bool stopped = faults().journalcut || faults().recordcut;  // as by a kill: nothing tidied
    if (created_ && !stopped && ::fstat(fd_, &st) == 0 && st.st_size == 0 && ::stat(path_.c_str(), &now) == 0 &&
        now.st_ino == st.st_ino && now.st_dev == st.st_dev)
      ::unlink(path_.c_str());
    throw;
  }
}

}  // namespace core
