#include "core/filestamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/files.h"

namespace core {

namespace {
FileStamp stampof(const struct stat& st) {
  return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, nullptr};
}

// The stamp of what the name names now, without holding it.
FileStamp named(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(datapath(name).c_str(), &st) != 0) return {};
  return stampof(st);
}
}  // namespace

FileStamp filestamp(const std::string& name) {
  if (name.empty()) return {};
  // Not blocking: a pipe of that name must not wait for a writer.
  const int fd = ::open(datapath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    // A file that may not be read is known by its name alone.
    return named(name);
  }
  FileStamp s = stampof(st);
  s.held = std::shared_ptr<const int>(new int(fd), [](const int* f) {
    ::close(*f);
    delete f;
  });
  return s;
}

void requireunchanged(const std::string& name, const FileStamp& counted) {
  if (named(name) != counted) throw FileChanged(datapath(name).string() + ": changed by another program");
}

}  // namespace core
