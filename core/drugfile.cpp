// The drug database VQDBASE.FIL: its records read one at a time or whole,
// written in place, or replaced whole.
#include <array>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "core/drug.h"
#include "core/errors.h"
#include "core/files.h"

namespace core {

drugrecord readdrug(long recno) {
  const auto bytes = readrecord(DRUG_DATABASE, DRUG_RECORD_LENGTH, recno);
  return bytes ? drugrecord::decode(*bytes) : drugrecord::blank();
}

void writedrug(long recno, const drugrecord& d) {
  RecordFile f(DRUG_DATABASE, DRUG_RECORD_LENGTH);
  f.write(recno, d.encode());
}

long drugcount() {
  RecordFile f(DRUG_DATABASE, DRUG_RECORD_LENGTH);
  return drugrecordcount(f.size());
}

std::vector<drugrecord> readdatabase() {
  // Opening the database creates it when it is missing; then the file is
  // read straight through in large pieces, each decoded as it comes, so
  // that no copy of the whole file is held beside the records.
  std::error_code ec;
  if (!std::filesystem::exists(datapath(DRUG_DATABASE), ec)) touchappend(DRUG_DATABASE);
  const int fd = openwhole(DRUG_DATABASE);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    throw FileError(ErrPathFileAccess, std::string(DRUG_DATABASE) + ": cannot be read");
  }
  // Records not wholly in the file (a piece at its end, or what the file
  // lost while it was read) stay blank, as a single read gives them.
  std::vector<drugrecord> out(static_cast<std::size_t>(drugrecordcount(static_cast<std::uintmax_t>(st.st_size))));
  constexpr std::size_t PIECE = DRUG_RECORD_LENGTH * 128;
  std::array<char, PIECE> buffer;
  std::size_t held = 0, next = 0;
  while (next < out.size()) {
    const ssize_t got = ::read(fd, buffer.data() + held, PIECE - held);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int err = errno;
      ::close(fd);
      throw FileError(ErrPathFileAccess, std::string(DRUG_DATABASE) + ": read failed: " + std::strerror(err));
    }
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
    std::size_t at = 0;
    for (; at + DRUG_RECORD_LENGTH <= held && next < out.size(); at += DRUG_RECORD_LENGTH)
      drugrecord::decodeinto(buffer.data() + at, out[next++]);
    // A record split between two pieces is kept for the next.
    std::memmove(buffer.data(), buffer.data() + at, held - at);
    held -= at;
  }
  ::close(fd);
  return out;
}

void writedatabase(const std::vector<drugrecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * DRUG_RECORD_LENGTH);
  for (const auto& d : records) bytes += d.encode();
  writewholefile(DRUG_DATABASE, bytes);
}

}  // namespace core
