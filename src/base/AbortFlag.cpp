/*
 * Defines the program-wide abort flag, starting at 0 (no stop requested).
 */
#include "base/AbortFlag.h"

std::atomic<int32_t> AbortRequested{0};
