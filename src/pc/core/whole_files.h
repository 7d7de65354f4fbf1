// A descriptor's bytes written or read whole, through short reads and writes
// and interruptions by a signal.
#pragma once
#include <string>
#include <string_view>

namespace pc {

// False when a write fails before all of `bytes` went out.
bool write_all(int fd, std::string_view bytes);
// Appends what `fd` holds up to its end; false when a read fails.
bool read_all(int fd, std::string& out);

}  // namespace pc
