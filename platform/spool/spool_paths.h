// Folders and file names of the spooler's files.
#pragma once

#include <sys/stat.h>

#include <string>

namespace spool {

// NOX_SPOOL_DIR, else $XDG_DATA_HOME/nox/spool, else ~/.local/share/nox/spool, the home
// folder taken from HOME or, without it, from the password database. Empty when no
// home folder is known (there is no shared fallback).
std::string SpoolRoot();

// $TMPDIR, else /tmp.
std::string TemporaryFolder();

// A file name standing for text: ASCII letters, digits, blanks, '-' and '_' kept,
// every other byte of its UTF-8 form written as %XX. Never empty, never "." or "..",
// never containing '/'. A name that would pass kMaxSafeFileName bytes (so that
// ".txt" still fits a file name) is cut and ends in '~' and a hash of the whole text.
constexpr size_t kMaxSafeFileName = 200;
std::string SafeFileName(const std::u16string& text);

// Creates path and its missing parents (0700). Returns false (errno set) on failure.
bool MakeDirectories(const std::string& path);

// Spool files are ours alone: a regular file owned by this user with no other names.
bool IsOwnRegularFile(const struct stat& info);
// A folder ours alone: a real folder owned by this user that nobody else may write to.
bool IsPrivateFolder(const struct stat& info);

// Opens a private folder for the *at calls (O_DIRECTORY, not through a link), creating
// it and its missing parents first. -1 with errno set on failure; EPERM for a folder
// that exists but is not private.
int OpenPrivateFolder(const std::string& path);

// Opens name in folder without following a link and without blocking on a FIFO, and
// keeps it only when IsOwnRegularFile (else -1, errno EPERM). flags are open's access
// and creation flags; O_NOFOLLOW, O_NONBLOCK, O_NOCTTY and O_CLOEXEC are added.
int OpenOwnFileAt(int folder, const char* name, int flags, mode_t mode = 0600);

// Appends everything left to read from fd; false on a read error.
bool ReadAll(int fd, std::string* text);

}  // namespace spool
