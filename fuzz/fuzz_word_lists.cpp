// "QuickInsert.dat", "Defnames.dat", "Hint.dat" and "AllInOne.dat": the
// same lines read as each of them, then looked up the way the completion
// pop-ups and word hints look them up.
#include "FuzzSupport.h"

#include "base/TextCodec.h"
#include "language/CompletionLogic.h"
#include "language/WordLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The same decoded lines feed every reader below, so each list is built from identical input.
    const QStringList lines = TextCodec::decodeLines(FuzzBytes(data, size));

    QStringList insert, display;
    for (const QString &l : lines)
        AddDefnameLine(l, insert, display);
    // Each non-empty line adds one entry to exactly one of the two lists and empty lines add none;
    // e.g. three lines, one of them empty, give two entries in all.
    FUZZ_CHECK(insert.size() + display.size() == lines.size() - lines.count(QString()));

    QStringList aioDisplay, aioInsert;
    for (const QString &l : lines)
        AddAllInOneLine(l, aioDisplay, aioInsert);
    // Every line, empty or not, adds one entry to each list, which keeps the two lists
    // index-aligned.
    FUZZ_CHECK(aioDisplay.size() == lines.size() && aioInsert.size() == lines.size());

    THint hints;
    ParseHintLines(lines, hints);
    // Keywords, texts and letters hold one entry more than GroupCount, and each group's keywords
    // and texts have equal length.
    FUZZ_CHECK(hints.GroupCount + 1 == hints.Keywords.size());
    FUZZ_CHECK(hints.Keywords.size() == hints.Texts.size() && hints.Texts.size() == hints.Letters.size());
    for (int g = 0; g < hints.Keywords.size(); ++g)
        FUZZ_CHECK(hints.Keywords[g].size() == hints.Texts[g].size());

    // Every line as the caret line, the caret at a few places.
    int n = 0;
    for (const QString &line : lines) {
        // Only the first 64 lines act as caret lines, bounding the nested loops below.
        if (++n > 64)
            break;
        // The last caret lies one past the line's end, so every lookup gets an out-of-range caret
        // too.
        for (int caret : {0, 1, int(line.size()) / 2, int(line.size()), int(line.size()) + 1}) {
            for (const QString &ends : {AutoCompleteEndChars(), AllInOneEndChars(), DefnameEndChars()}) {
                const QString token = TokenBeforeCaret(line, caret, ends);
                FUZZ_CHECK(token.size() <= line.size());
                QString text;
                QuickInsertText(lines, token, &text);
                const FilteredList f = FilterByPrefix(display, token);
                FUZZ_CHECK(f.items.size() == f.indexes.size());
                for (int i = 0; i < f.indexes.size(); ++i)
                    FUZZ_CHECK(display.at(f.indexes[i]) == f.items[i]);
                // These results go unchecked; only that the calls return on any token is
                // exercised.
                AutoVVAllowed(insert, token);
                QString value;
                AllInOneValue(aioDisplay, aioInsert, token, &value);
            }
            for (int g = 0; g < hints.Keywords.size(); ++g) {
                QString text;
                WordHintText(line, caret, hints.Keywords[g], hints.Texts[g], hints.Letters[g], &text);
            }
        }
    }
    return 0;
}
