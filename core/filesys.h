// Pieces shared by the parts of the file layer (reading, whole-file and
// set writing, record files); not for use outside it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/filefaults.h"

namespace core::filesys {

// Record numbers are whole numbers of 32 bits at most.
constexpr std::uintmax_t MAX_RECORD_NUMBER = 2147483646;
// The largest file read whole into memory.
constexpr std::uintmax_t MAX_WHOLE_FILE = std::uintmax_t{512} << 20;

WriteFaults& faults();
// True when this is the step a fault counts down to.
bool faulthere(int& nth);

std::string describe(const std::filesystem::path& p);
[[noreturn]] void throwopenerror(const std::filesystem::path& p, int err);
[[noreturn]] void throwlocked(const std::filesystem::path& p);
[[noreturn]] void throwwritefailure(const std::filesystem::path& p, int err);

// A file of the kernel's own file systems (/proc, /sys): never data.
bool systemview(int fd);
bool systemfs(const std::filesystem::path& p);
// An ordinary file that is no view of the system; fills st.
bool ordinary(int fd, struct stat& st);
// Only an ordinary file is read or written: anything else is refused (and
// closed) as a file that cannot be opened, and so is a view of the system
// unless the caller allows one (an append, whose writes fail by themselves).
struct stat requireordinary(int fd, const std::filesystem::path& p, bool allowviews = false);

// openread of a path already resolved in the working folder.
int openpath(const std::filesystem::path& p);

// Reads length bytes at offset (or from the file's position when offset
// is negative), until the end of the file; gives the bytes read, or -1
// with errno when a read fails.
long long readfully(int fd, char* to, std::size_t length, long long offset);
// Writes all bytes at offset (or at the file's position when offset is
// negative), each piece cut short where failafter says the disk fills up;
// 0 or the errno of the write that failed.
int putdown(int fd, std::string_view bytes, long long offset, const std::optional<std::size_t>& failafter);

// Takes (F_RDLCK shared, F_WRLCK sole) or drops (F_UNLCK) an open file
// description lock on [start, start + length) (length 0: to the end and
// beyond), waiting a bounded time; false when it was not had.
bool lockrange(int fd, short type, std::uintmax_t start, std::uintmax_t length);

// A lock held for the life of the object.
class RangeLock {
 public:
  RangeLock(int fd, short type, std::uintmax_t start, std::uintmax_t length)
      : fd_(fd), start_(start), length_(length), held_(lockrange(fd, type, start, length)) {}
  ~RangeLock();
  RangeLock(const RangeLock&) = delete;
  RangeLock& operator=(const RangeLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  std::uintmax_t start_, length_;
  bool held_;
};

// Flushes a folder so that the names made or changed in it last; 0 or the
// errno of the failure.
int syncfolder(const std::filesystem::path& dir);
// Flushes a file (its data and what reading it needs, its length, when
// dataonly), and renames one; -1 with errno on failure. Each is a step that
// a test may make fail.
int syncfile(int fd, bool dataonly = false);
int renamefile(const std::string& from, const std::filesystem::path& to);

// ---- temporary names

// The mark a machine of that name gives its temporary files: letters,
// digits and hyphens as they are, every other byte as "_" and two hex
// digits, so that two names never share a mark.
std::string hostmark(const std::string& hostname);
// A temporary file's name for target, written by process pid of the
// machine with that mark, and the parts read back from such a name.
std::string tempname(const std::string& target, const std::string& mark, long pid, unsigned long serial);
struct TempName {
  std::string target, mark;
  long pid = 0;
};
std::optional<TempName> parsetempname(const std::string& name);

// ---- rollback journals

// A record file's journal: "." + its name + ".jnl", beside it: hidden, and
// of neither form that a temporary file or a note of a set has.
constexpr std::string_view JOURNAL_END = ".jnl";
std::filesystem::path journalfor(const std::filesystem::path& file);
// The byte of a record file that its writer holds a sole lock on for the
// whole of a write, journal included: beyond any data, so that no read
// lock covers it. Whoever gets it knows that no writer is at work, and
// that a journal found is one whose writer is gone.
constexpr std::uintmax_t WRITER_BYTE = std::uintmax_t{1} << 62;
// What a journal tells of its file before the write it covers: the length,
// and the old bytes of the ranges being overwritten, at their offsets.
struct Journal {
  std::uintmax_t length = 0;
  std::vector<std::pair<std::uintmax_t, std::string>> pieces;
  // Makes bytes, read from the file at offset, what they were before the
  // write: cut at the old length, the old bytes put back.
  void undo(std::string& bytes, std::uintmax_t offset) const;
};
// The sound journal of the file open as fd under the name p: complete, and
// of this very file (not of one replaced whole since). Nothing when there
// is none, at the cost of one look at the name. A reader holding a lock on
// the bytes it reads finds only journals whose writer is gone, since a
// writer holds a sole lock on what it writes.
std::optional<Journal> pendingjournal(int fd, const std::filesystem::path& p);
// Rolls back what the journal of the file open as fd tells, for a caller
// that holds the writer's byte: the old bytes and length go back, are
// flushed, and the journal goes. A journal that is not sound (cut off
// before the file was touched, or of a file since replaced) just goes.
// False when a journal, or something else under its name, is left.
bool rollbacklocked(int fd, const std::filesystem::path& p);
// Writes bytes at offsets of the file open as fd as one: the journal is
// written and flushed, then the bytes, which are flushed, then the journal
// goes (a folder that refuses new files gets no journal). A failure puts
// the old bytes back before it is reported. The caller holds the writer's
// byte and sole locks on the ranges.
struct Piece {
  std::uintmax_t offset;
  std::string_view bytes;
};
void journalledwrite(int fd, const std::filesystem::path& p, const std::vector<Piece>& pieces);

// ---- notes of sets

// The note of a set of files being replaced, beside the first of them:
// "." + its name + ".set", holding for each file of the set its name and
// the name of the new file that replaces it, each on a line of its own.
constexpr std::string_view NOTE_END = ".set";
std::filesystem::path notefor(const std::filesystem::path& first);
// The note's text for (target, new file) pairs; empty when the set cannot
// have one (files of several folders, or a name with a line break in it).
std::string notetext(const std::vector<std::pair<std::filesystem::path, std::string>>& set);
// A new file that a note names and that is still there to be renamed: a
// regular file, never a link or anything else put there by hand.
bool newfilethere(const std::filesystem::path& p);
// Finishes a set from its note: every new file still there is renamed over
// its target, then the note goes. Gives the temporary files it could not
// rename; they and the note stay for the next start.
std::vector<std::string> finishset(const std::filesystem::path& notepath);

}  // namespace core::filesys
