#pragma once
#include <atomic>
#include <cstdint>

// The program-wide abort flag (1 = stop).  Set by the progress panel's
// "Abbrechen" button and by an attempt to close the main window or the busy
// page while the panel shows; polled once per line by the script check and
// the re-indent.
extern std::atomic<int32_t> AbortRequested;
