// The two ways a copy leaves the process: a file replaced whole, or a desktop tool fed
// on its standard input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace clipboard::detail {

// Writes the bytes beside path and renames them over it; creates missing folders.
bool ReplaceFile(const std::string& path, const uint8_t* data, size_t size);

// Starts program (looked up on PATH) with arguments, no shell, feeds it the bytes on
// standard input and waits for it; true when it exits with status 0. False, without
// waiting long, when it cannot be started, stops reading or hangs.
bool RunWithInput(const std::vector<std::string>& arguments, const uint8_t* data, size_t size);

}  // namespace clipboard::detail
