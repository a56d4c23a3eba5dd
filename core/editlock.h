// One editor per file. An editor (the test editor on the test it edits and
// on its working file, the drug editor on the database for as long as it
// runs) holds an editing lock on the file, so that a second editor, in this
// program or another, on this machine or another, is refused before it
// writes anything.
//
// The lock is not taken on the file itself, which a deletion replaces by a
// rename, but on a small file beside it that is never replaced: "." + the
// file's name + ".lock". It is an open file description lock, held by the
// open file rather than the process: two editors of one program exclude
// each other as two programs do, the system drops it when the program ends
// or is killed (no stale lock after a crash or a power cut), and on a
// shared folder it is the byte-range lock that the file server keeps for
// every machine. The lock file names the machine of its holder, so that a
// refused editor can say where the file is in use. The holder removes the
// lock file when it lets go; one left behind by a program that was killed
// is harmless, since its lock went with the program.
//
// A folder whose file system keeps no locks, or where no lock file can be
// made (a read-only folder), gives an unheld lock: the editor goes on
// without one.
#pragma once

#include <memory>
#include <string>

namespace core {

class EditLock {
 public:
  // Takes the editing lock of the file name (resolved in the working
  // folder; a link counts as the file it names), without waiting. Throws
  // FileInUse when another editor holds it.
  static std::shared_ptr<EditLock> take(const std::string& name);
  // Drops the lock and removes the lock file.
  ~EditLock();
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

  // False when no lock is held: nothing keeps other editors out.
  bool held() const { return fd_ >= 0; }
  // Not held because the file system keeps no locks, which the editor
  // tells once; a lock file that cannot be made (a read-only folder, where
  // nothing can be written anyway) is passed over without a word.
  bool nolocks() const { return nolocks_; }
  // Whether this lock is the one that the file name would take.
  bool covers(const std::string& name) const;

 private:
  EditLock() = default;
  std::string path_;  // the lock file
  int fd_ = -1;
  bool nolocks_ = false;
};

// What a message says of a folder without locks, once, when an editor
// first meets one.
std::string nolockstext(const std::string& file);

}  // namespace core
