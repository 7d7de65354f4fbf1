/*
 * Linked in, this makes runchosen call runresident.
 */
#include "menu/edition.h"

const Edition edition = Edition::resident;
