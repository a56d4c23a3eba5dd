// Rollback journals: the old bytes of a record file kept beside it while
// records are written in place or appended, so that a write cut off by a
// kill or a power cut is undone, and is never seen half done meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/errors.h"
#include "core/files.h"
#include "core/filesys.h"

namespace core {

using namespace filesys;

namespace {
constexpr std::string_view MAGIC = "VQJRNL01";
// A journal holds the old bytes of a few records: anything larger than
// the largest whole file is none of ours.
constexpr std::uintmax_t MAX_JOURNAL = MAX_WHOLE_FILE;

void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// FNV-1a, 64 bits: a journal cut short or garbled by a kill or a power cut
// does not add up.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// Reads the numbers of a journal in order; fails once anything runs past
// its end.
struct Reader {
  std::string_view text;
  std::size_t at = 0;
  bool ok = true;
  std::uint64_t number() {
    if (!ok || text.size() - at < 8) {
      ok = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)])} << (8 * i);
    at += 8;
    return v;
  }
  std::string bytes(std::uint64_t n) {
    if (!ok || text.size() - at < n) {
      ok = false;
      return {};
    }
    std::string out(text.substr(at, static_cast<std::size_t>(n)));
    at += static_cast<std::size_t>(n);
    return out;
  }
};

// The journal's bytes for the file as it stands (identity and length) and
// the old bytes of the ranges about to be written.
std::string encodejournal(const struct stat& file, const Journal& j) {
  std::string out(MAGIC);
  put64(out, static_cast<std::uint64_t>(file.st_dev));
  put64(out, static_cast<std::uint64_t>(file.st_ino));
  put64(out, j.length);
  put64(out, j.pieces.size());
  for (const auto& [offset, old] : j.pieces) {
    put64(out, offset);
    put64(out, old.size());
    out += old;
  }
  put64(out, checksum(out));
  return out;
}

// What lies at a journal's name, read whole; a link or anything but an
// ordinary file is none of ours and counts as no journal at all.
enum class Found { None, Unsound, Sound };

Found readjournal(const std::filesystem::path& jp, const struct stat& file, Journal& j) {
  const int fd = ::open(jp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Found::None;
  struct stat st {};
  if (!ordinary(fd, st)) {
    ::close(fd);
    return Found::None;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > MAX_JOURNAL) {
    ::close(fd);
    return Found::Unsound;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  const long long got = readfully(fd, text.data(), text.size(), 0);
  ::close(fd);
  if (got != static_cast<long long>(text.size()) || text.size() < MAGIC.size() + 8 ||
      text.compare(0, MAGIC.size(), MAGIC) != 0)
    return Found::Unsound;
  const std::string_view body = std::string_view(text).substr(0, text.size() - 8);
  Reader r{text, MAGIC.size()};
  const std::uint64_t device = r.number(), inode = r.number();
  j.length = r.number();
  const std::uint64_t count = r.number();
  j.pieces.clear();
  for (std::uint64_t i = 0; r.ok && i < count; ++i) {
    const std::uint64_t offset = r.number();
    std::string old = r.bytes(r.number());
    j.pieces.emplace_back(offset, std::move(old));
  }
  const std::uint64_t sum = r.number();
  // A journal of another file of that name (one replaced whole since) no
  // longer applies.
  if (!r.ok || r.at != text.size() || sum != checksum(body) || device != static_cast<std::uint64_t>(file.st_dev) ||
      inode != static_cast<std::uint64_t>(file.st_ino))
    return Found::Unsound;
  return Found::Sound;
}

// Failures of the journal's own steps, before the file is touched.
[[noreturn]] void throwjournalfailure(const std::filesystem::path& jp, int err) {
  throw FileError(errnoerror(err), "journal not written: " + describe(jp) + ": " + std::strerror(err));
}

// Stops the write where a test cuts it off, as a kill would: nothing is
// put back and the journal stays.
[[noreturn]] void stopdead(const std::filesystem::path& p) {
  throw FileError(ErrPathFileAccess, describe(p) + ": write stopped");
}

// Puts the old bytes back and the old length, and flushes them; 0 or the
// errno of the step that failed.
int undo(int fd, const Journal& j) {
  for (const auto& [offset, old] : j.pieces)
    if (const int err = putdown(fd, old, static_cast<long long>(offset), std::nullopt)) return err;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (static_cast<std::uintmax_t>(st.st_size) > j.length && ::ftruncate(fd, static_cast<off_t>(j.length)) != 0)
    return errno;
  return ::fdatasync(fd) == 0 ? 0 : errno;
}
}  // namespace

void filesys::Journal::undo(std::string& bytes, std::uintmax_t offset) const {
  if (offset >= length) {
    bytes.clear();
    return;
  }
  if (bytes.size() > length - offset) bytes.resize(static_cast<std::size_t>(length - offset));
  const std::uintmax_t end = offset + bytes.size();
  for (const auto& [at, old] : pieces) {
    const std::uintmax_t from = std::max<std::uintmax_t>(at, offset), to = std::min<std::uintmax_t>(at + old.size(), end);
    if (from < to)
      std::memcpy(bytes.data() + (from - offset), old.data() + (from - at), static_cast<std::size_t>(to - from));
  }
}

std::filesystem::path filesys::journalfor(const std::filesystem::path& file) {
  return file.parent_path() / ("." + file.filename().string() + std::string(JOURNAL_END));
}

std::optional<Journal> filesys::pendingjournal(int fd, const std::filesystem::path& p) {
  const auto jp = journalfor(p);
  // The ordinary case, no journal, costs this one look at the name.
  struct stat probe {};
  if (::lstat(jp.c_str(), &probe) != 0) return std::nullopt;
  struct stat file {};
  if (::fstat(fd, &file) != 0) return std::nullopt;
  Journal j;
  if (readjournal(jp, file, j) != Found::Sound) return std::nullopt;
  return j;
}

bool filesys::rollbacklocked(int fd, const std::filesystem::path& p) {
  const auto jp = journalfor(p);
  struct stat probe {};
  if (::lstat(jp.c_str(), &probe) != 0) return true;
  struct stat file {};
  if (::fstat(fd, &file) != 0) return false;
  Journal j;
  switch (readjournal(jp, file, j)) {
    // Something else under the name (a link, a folder): no journal of
    // ours, and in the way of the next one.
    case Found::None: return false;
    // Cut off before it was whole: the file was never touched. Or of a
    // file replaced whole since.
    case Found::Unsound: return ::unlink(jp.c_str()) == 0;
    case Found::Sound: break;
  }
  // Readers are kept out while the old bytes go back.
  const RangeLock all(fd, F_WRLCK, 0, WRITER_BYTE);
  return all.held() && undo(fd, j) == 0 && ::unlink(jp.c_str()) == 0;
}

void filesys::journalledwrite(int fd, const std::filesystem::path& p, const std::vector<Piece>& pieces) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) throwwritefailure(p, errno);
  Journal j;
  j.length = static_cast<std::uintmax_t>(file.st_size);
  for (const Piece& piece : pieces) {
    if (piece.offset >= j.length) continue;  // appended: the old length undoes it
    std::string old(static_cast<std::size_t>(std::min<std::uintmax_t>(piece.bytes.size(), j.length - piece.offset)), '\0');
    const long long got = readfully(fd, old.data(), old.size(), static_cast<long long>(piece.offset));
    if (got < 0) throwwritefailure(p, errno);
    old.resize(static_cast<std::size_t>(got));
    j.pieces.emplace_back(piece.offset, std::move(old));
  }
  // The journal lasts on disk, name and all, before the first byte of the
  // file changes. A folder that refuses new files (a file another user
  // lets us write, in a folder of theirs) is written without one.
  const auto jp = journalfor(p);
  WriteFaults& f = faults();
  const int jfd = ::open(jp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  const bool journalled = jfd >= 0;
  if (!journalled && errno != EACCES && errno != EPERM) throwjournalfailure(jp, errno);
  if (journalled) {
    // Whoever may read the file may read its old bytes.
    if (::fchmod(jfd, file.st_mode & 0666) != 0) {
      // The journal keeps the mode it was created with.
    }
    const std::string text = encodejournal(file, j);
    int err = putdown(jfd, text, 0, f.journalcut);
    if (err != 0 && f.journalcut) stopdead(p);
    // Flushing a file made anew makes its name last with it on the
    // journalling file systems that data folders lie on (the creation is in
    // the same commit), so the folder is not flushed as well.
    if (err == 0 && syncfile(jfd, true) != 0) err = errno;
    ::close(jfd);
    if (err != 0) {
      ::unlink(jp.c_str());
      throwjournalfailure(jp, err);
    }
  }
  std::size_t done = 0;
  int err = 0;
  for (const Piece& piece : pieces) {
    std::optional<std::size_t> cut = f.recordcut ? f.recordcut : f.recordafter;
    if (cut) cut = *cut > done ? *cut - done : 0;
    err = putdown(fd, piece.bytes, static_cast<long long>(piece.offset), cut);
    if (err != 0) break;
    done += piece.bytes.size();
  }
  if (err != 0 && f.recordcut) stopdead(p);
  if (err == 0 && syncfile(fd, true) != 0) err = errno;
  if (err == 0) {
    // The journal's removal is made to last as well: a journal that came
    // back after a power cut would put the old bytes back over a write
    // already reported done. The records are in place by then, so a folder
    // that cannot be flushed does not fail the write.
    if (journalled && ::unlink(jp.c_str()) == 0) syncfolder(p.parent_path());
    return;
  }
  // A write that failed part-way is undone at once; should that fail too,
  // the journal stays, readers take the old bytes from it, and the next
  // writer or start-up puts them back.
  if (undo(fd, j) == 0 && journalled) ::unlink(jp.c_str());
  throwwritefailure(p, err);
}

void rollback(const std::string& name) {
  if (name.empty()) return;
  const auto p = datapath(name);
  const auto jp = journalfor(p);
  struct stat probe {};
  if (::lstat(jp.c_str(), &probe) != 0) return;
  const int fd = ::open(p.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // The file is gone: its journal has nothing left to put back.
    if (errno == ENOENT && S_ISREG(probe.st_mode)) ::unlink(jp.c_str());
    return;
  }
  struct stat st {};
  // A writer at work holds its byte: its journal is its own.
  if (ordinary(fd, st)) {
    const RangeLock writer(fd, F_WRLCK, WRITER_BYTE, 1);
    if (writer.held()) rollbacklocked(fd, p);
  }
  ::close(fd);
}

}  // namespace core
