// DOS text streams over host files, the seam's fopen and its kin
// (dos/streams.cpp).
#pragma once

namespace pc {

// Closes every stream the program left open, as DOS does at its end.
void close_all_streams();

}  // namespace pc
