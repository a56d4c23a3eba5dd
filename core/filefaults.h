// For tests only: faults put into the file layer, the counts it keeps of
// its lock waits and folder flushes, and a hook into the reading of a set.
// The product never sets any of these.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace core {

// Faults put into the file operations that follow, until replaced.
struct WriteFaults {
  // Whole-file writes, and record writes, fail once they have put down
  // this many bytes.
  std::optional<std::size_t> wholeafter, recordafter;
  // The system error that the faults below and above fail with.
  int error = EIO;
  // The nth (from 1) flush of a file, flush of a folder or rename that
  // follows fails; 0: none. A folder flush fails as the system call would,
  // so an error that a folder flush is allowed to give (EINVAL) passes.
  int flushfile = 0, flushfolder = 0, rename = 0;
  // Every lock call answers this error (ENOLCK, EINVAL: a file server
  // that keeps no locks); 0: none.
  int lockerror = 0;
  // The check whether a temporary file's writer still runs answers this
  // error (EPERM: another user's process); 0: the real answer.
  int processerror = 0;
  // A lock wait counts its pauses without sleeping them, so that a test
  // sees the wait's whole length at once.
  bool sleeplesswaits = false;
  // The machine's name as the file layer sees it (empty: its own), and the
  // counter that the next temporary name counts on from.
  std::string hostname{};
  std::optional<unsigned long> tempserial{};
  // A record write stops dead, as a kill stops it, with nothing put back:
  // its journal after this many bytes, or its records after this many (0:
  // once the journal lasts, before the first byte of the file changes).
  std::optional<std::size_t> journalcut{}, recordcut{};
};
void setwritefaults(const WriteFaults& faults);
// Sets wholeafter alone, failing with an I/O error (nullopt: whole-file
// writes succeed again).
void failwholewritesafter(std::optional<std::size_t> bytes);

// What the file layer has done since the counts were last cleared.
struct FileCounts {
  int lockpauses = 0;                        // pauses of lock waits
  std::chrono::microseconds lockwaited{0};   // their length, added up
  int folderflushes = 0;                     // folders really flushed
};
FileCounts& filecounts();

// Called while a set of files is opened to be read, after its note is
// read (0) and after the nth file (from 1) is opened; a test replaces the
// set there. Empty: none.
void setsetreadhook(std::function<void(int)> hook);

}  // namespace core
