// Steps of replay scripts that many tests share.
#pragma once
#include <string>

namespace testing_pc {

// The menu polls without pause: a few passes let it act on the last input.
inline const std::string kSettle = "wait 10\n";

}  // namespace testing_pc
