// Message macros of Data Matrix texts: the tokens a caller types for the control
// characters of a structured message.
#pragma once

#include <cstddef>
#include <cstdint>

namespace matrix::datamatrix {

// Replaces the message tokens <RS> <GS> <FS> <US> <ET> <EOTx> (also in braces, any case)
// by their control characters, in place. Texts shorter than 6 bytes stay unchanged.
// Returns the new length.
size_t ReplaceMessageMacros(uint8_t* text, size_t length);

}  // namespace matrix::datamatrix
