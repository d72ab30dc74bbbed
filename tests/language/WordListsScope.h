#pragma once
// Empties the word lists, the hints and the completion shortcuts at the end
// of its lifetime, so that what a test put there does not reach the next.

#include "language/WordLists.h"

class WordListsScope
{
public:
    WordListsScope() = default;
    ~WordListsScope()
    {
        QuickInsertList.clear();
        AllInOneDisplayList.clear();
        AllInOneInsertList.clear();
        DefnameDisplayList.clear();
        DefnameInsertList.clear();
        Hints.Clear();
        AcShortCut = QKeySequence();
        AioShortCut = QKeySequence();
    }
    WordListsScope(const WordListsScope &) = delete;
    WordListsScope &operator=(const WordListsScope &) = delete;
};
