#pragma once
// The two script jobs on an editor page, run in the shared run frame.
// Nothing happens while another job runs or when the page has no lines.

#include "editor/SearchOptions.h"

class TEd_Child;

// Checks the page's block structure; findings go to the error list.  The
// "[EOF]" at the end is looked for with the options of the last search.
void CheckScript(TEd_Child *page, const TSearchOptions &eofOptions = TSearchOptions());

// Re-indents the page by block depth (one undo step); the page is marked
// modified afterwards, also after an abort.
void SortScript(TEd_Child *page);
