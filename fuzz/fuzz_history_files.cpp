// "such.sav" and "last.sav": any file read as a history, written back and
// read again gives the same entries.
#include "FuzzSupport.h"

#include "shell/HistoryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int maxEntries = data[0] % 40;
    const QString path = FuzzFile(QStringLiteral("such.sav"), FuzzBytes(data + 1, size - 1));

    const QStringList entries = LoadHistoryFile(path, maxEntries);
    FUZZ_CHECK(entries.size() <= maxEntries);
    for (const QString &e : entries)
        FUZZ_CHECK(e.size() <= 4096 && !e.contains(u'\r') && !e.contains(u'\n'));

    FUZZ_CHECK(WriteHistoryFile(path, entries));
    FUZZ_CHECK(LoadHistoryFile(path, maxEntries) == entries);
    return 0;
}
