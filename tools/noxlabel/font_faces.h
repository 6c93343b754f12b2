// Font faces as fontconfig resolves them for the library: a face that is not
// installed is quietly replaced by another, which a label's layout should not meet
// unawares.
#pragma once

#include <string>

namespace noxlabel {

// The family fontconfig gives for face, asked the way the library asks, when it is a
// different face: neither the face itself nor one of its metric-compatible stand-ins
// (Liberation Sans for Arial). Empty when the face is kept, and for generic names
// such as "sans-serif".
std::string ReplacedFace(const std::string& face, bool bold, bool italic);

}  // namespace noxlabel
