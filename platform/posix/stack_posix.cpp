/*
 * A request for committed stack needs no work here.
 */
#include "platform/stack.h"

void CommitStackBelow(size_t) {}
