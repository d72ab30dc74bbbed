// The Wine registry reader: any hive file, looked up for the keys the
// program asks for and for keys and values named in the file itself.
#include "FuzzSupport.h"

#include "shell/WineRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayList parts = FuzzParts(FuzzBytes(data, size), 3);
    const QString hive = FuzzFile(QStringLiteral("system.reg"), parts[0]);
    const struct {
        QString key, value;
    } lookups[] = {
        {QStringLiteral("Software\\Origin Worlds Online\\Ultima Online\\1.0"), QStringLiteral("InstCDPath")},
        {QStringLiteral("Software\\Wow6432Node\\Origin Worlds Online\\Ultima Online\\1.0"),
         QStringLiteral("InstCDPath")},
        {QStringLiteral("Software\\Wine"), QString()},
        {QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])},
    };
    for (const auto &l : lookups) {
        QString out = QStringLiteral("unberührt");
        const WineRegistry::Result r = WineRegistry::lookup(hive, l.key, l.value, out);
        if (r != WineRegistry::Result::Found)
            FUZZ_CHECK(out == QStringLiteral("unberührt"));
        else
            FUZZ_CHECK(!out.contains(QChar(0)));
    }
    return 0;
}
