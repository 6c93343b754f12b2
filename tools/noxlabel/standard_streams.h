// "-" as a file name: the description or the data from standard input, the page to
// standard output.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace noxlabel {

inline constexpr const char* kStandardStreamName = "-";
// How messages name standard input.
inline constexpr const char* kStandardInputLabel = "<stdin>";

// All of standard input, refused beyond maxBytes.
bool ReadStandardInput(size_t maxBytes, std::string* text, std::string* error);

// "path: the system's reason", for a file that failed with errno code.
std::string FileFailure(const std::string& path, int code);

// Writes bytes to output, or to standardOutput when output is "-". A file is written
// beside its final name and renamed over it, so a reader never sees half a page and
// a link at that name is replaced, not followed.
bool WriteOutputFile(const std::string& output, std::string_view bytes, std::FILE* standardOutput, std::string* error);

}  // namespace noxlabel
