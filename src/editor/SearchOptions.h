#pragma once
// The options of the last search.  The find and replace dialogs set them;
// find next, replace all and the script check's "[EOF]" count use them.

struct TSearchOptions {
    bool MatchCase = false;
    bool WholeWord = false;
};

extern TSearchOptions LastSearchOptions;
