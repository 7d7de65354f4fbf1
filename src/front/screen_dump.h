// The PC's screen written out as text: characters, attributes, cursor, pointer.
#pragma once
#include <string>

namespace front {

// 25 lines of characters (code page 437 as UTF-8), 25 lines of attributes as
// hex, then the cursor and the mouse pointer.
std::string screen_dump(const std::string& label);
// The 25 character lines alone, trailing blanks kept.
std::string screen_text();

}  // namespace front
