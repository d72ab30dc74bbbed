// Colour profiles: any file read as a profile, written back and read
// again gives the same values.
#include "FuzzSupport.h"

#include "language/ColourProfiles.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int groups = data[0] & 15;
    const int ranges = (data[0] >> 4) & 7;
    const QString path = FuzzFile(QStringLiteral("Profil_0.profil"), FuzzBytes(data + 1, size - 1));

    const TProfileValueData before = ReadProfileValues(path, groups, ranges);
    FUZZ_CHECK(before.Name == ReadProfileName(path));
    FUZZ_CHECK(int(before.Keywords.size()) == groups && int(before.Ranges.size()) == ranges);
    if (!WriteProfileValues(path, before))
        return 0;
    const TProfileValueData after = ReadProfileValues(path, groups, ranges);
    FUZZ_CHECK(after.Keywords == before.Keywords);
    FUZZ_CHECK(after.Ranges == before.Ranges);
    FUZZ_CHECK(after.Name == before.Name);
    // Written once more, the file does not change.
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();
    FUZZ_CHECK(WriteProfileValues(path, after));
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    FUZZ_CHECK(f.readAll() == written);
    return 0;
}
