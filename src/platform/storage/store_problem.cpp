/*
 * Turns SQLite and system error codes into a problem's class, text and advice for the player.
 * FromSqlite asks the connection for its latest error, so it must run before another call on that
 * connection replaces it.
 */
#include "platform/storage/store_problem.h"

#include <sqlite3.h>

#include <cerrno>

namespace sr {

namespace {

// Damaged (the bytes are wrong) or cannot-open (they may be fine, this run cannot reach them).
StoreOpenError ClassOf(int extendedCode) {
  using E = StoreOpenError;
  // The low byte is the primary code: SQLITE_IOERR_READ, 266, gives 10, SQLITE_IOERR.
  switch (extendedCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
      return E::Damaged;
    case SQLITE_IOERR:
      // Failed and short reads speak against the bytes; other I/O errors only against access.
      return extendedCode == SQLITE_IOERR_READ || extendedCode == SQLITE_IOERR_SHORT_READ
                 ? E::Damaged
                 : E::CannotOpen;
    default:
      return E::CannotOpen;
  }
}

}  // namespace

StoreProblem StoreProblem::FromSqlite(sqlite3* db, int rc) {
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  return {ClassOf(code), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc),
          Remedy(code, db ? sqlite3_system_errno(db) : 0)};
}

std::string StoreProblem::Remedy(int code, int osError) {
  // The first match wins, so a full disk hides a lock or permission cause.
  if ((code & 0xff) == SQLITE_FULL || osError == ENOSPC || osError == EDQUOT || osError == EFBIG ||
      code == SQLITE_IOERR_SHMSIZE)
    return "The disk is full: free some space to save";
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
    return "Another program is using it: close that program to save";
  if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM || osError == EACCES ||
      osError == EPERM || osError == EROFS)
    return "Make the file and its folder writable to save";
  return {};
}

}  // namespace sr
