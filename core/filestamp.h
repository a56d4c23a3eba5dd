// Which file a name names, how long it is and when it was last written:
// what an editor that writes records by number notes when it counts a
// file's records, so that before each such write it can tell whether
// another program has replaced, lengthened, shortened or written the file
// since. A record written by number into a file counted by someone else
// lands on the wrong record, or past the end. The editing lock keeps other
// editors out; this check is the second line, against programs that take
// no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace core {

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t written = 0;  // the time of the last write, in nanoseconds
  // The file counted, held open for as long as the stamp lasts, so that
  // its inode number cannot be given to another file meanwhile: a name
  // that names the same device and inode names the very file counted.
  std::shared_ptr<const int> held;
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size && written == o.written;
  }
};

// The stamp of the file a name (resolved in the working folder) names now;
// a link counts as the file it names. A name that names no file has a stamp
// that exists is false for.
FileStamp filestamp(const std::string& name);

// Throws FileChanged when the file name names is not the one stamped, or
// has been written since.
void requireunchanged(const std::string& name, const FileStamp& counted);

}  // namespace core
