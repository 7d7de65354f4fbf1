/*
 * Linked in, this makes runchosen call runentry.
 */
#include "menu/edition.h"

const Edition edition = Edition::restarting;
