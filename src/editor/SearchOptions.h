#pragma once
// The options of a search.  The search keeps those of its last search (the
// find and replace dialogs set them); find next, replace all and the script
// check's "[EOF]" count use them.

struct TSearchOptions {
    bool MatchCase = false;
    bool WholeWord = false;
};
