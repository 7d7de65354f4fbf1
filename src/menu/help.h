// The help screen: menu.hlp paged by the command interpreter, then the same
// columns drawn again.
#pragma once

void showhelp(void);
