// The log file "NoxSdk.log" in the user's temporary folder.
//
// The temporary folder is shared, so the file is opened without following a
// symbolic link, created 0600, and written only when it is a regular file owned by
// this user with no other names; anything else counts as a file that cannot be
// opened. Rotation renames names only and never follows a link either.
#pragma once

#include <string>
#include <string_view>

namespace nox {

constexpr size_t kLogRotationSize = 100000;  // a larger log becomes the ".bak" at first write

// "$TMPDIR/NoxSdk.log" ("/tmp/NoxSdk.log" without TMPDIR).
std::string BuildLogPath();
// Moves a log larger than kLogRotationSize to path + ".bak" (replacing it). Failures
// are ignored.
void RotateLog(const std::string& path);
// Opens the log for appending (created 0600); -1 when it cannot be opened or is
// refused. The caller writes with WriteToLog and closes the descriptor.
int OpenLogForAppend(const std::string& path);
// Writes all bytes; false on a write error.
bool WriteToLog(int fd, std::string_view bytes);

}  // namespace nox
