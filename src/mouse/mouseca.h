// The event entry routine the driver calls (module MOUSECA). It drops an event
// that arrives while the previous one is still being handled.
#pragma once
#include "mouse/mousec.h"

extern "C" void AssHand(void);
// 1 while an event is being handled; kept beside the routine.
extern "C" volatile BYTE asshand_busy;
