// Folders and file names of the spooler's files.
#pragma once

#include <string>

namespace spool {

// NOX_SPOOL_DIR, else $XDG_DATA_HOME/nox/spool, else ~/.local/share/nox/spool.
std::string SpoolRoot();

// $TMPDIR, else /tmp.
std::string TemporaryFolder();

// A file name standing for text: ASCII letters, digits, blanks, '-' and '_' kept,
// every other byte of its UTF-8 form written as %XX. Never empty, never "." or "..",
// never containing '/'. A name that would pass kMaxSafeFileName bytes (so that
// ".txt" still fits a file name) is cut and ends in '~' and a hash of the whole text.
constexpr size_t kMaxSafeFileName = 200;
std::string SafeFileName(const std::u16string& text);

// Creates path and its missing parents. Returns false (errno set) on failure.
bool MakeDirectories(const std::string& path);

}  // namespace spool
