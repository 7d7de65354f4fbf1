#include "pc/session.h"

#include "pc/machine.h"

namespace pc {

void start_session() { reset_machine(options_from_environment()); }

}  // namespace pc
