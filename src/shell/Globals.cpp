/*
 * Defines the process-wide atomic AbortRequested, which starts at zero.
 */
#include "shell/Globals.h"

std::atomic<int32_t> AbortRequested{0};
