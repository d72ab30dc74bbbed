// "Hues.mul": any file read as the colour table, from a stream and from a
// file; the table holds eight hues per whole group and names without NUL.
#include "FuzzSupport.h"

#include "pickers/Color15bit.h"
#include "pickers/HuesFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    HuesTable table;
    table.read(stream);
    const qsizetype groups = std::min<qsizetype>(bytes.size() / HuesTable::GroupSize, HuesTable::MaxGroups);
    FUZZ_CHECK(table.count() == groups * HuesTable::EntriesPerGroup);
    FUZZ_CHECK(table.groupCount() == groups);
    for (int k = 0; k < table.count(); ++k) {
        const HueEntry &h = table.hue(k);
        FUZZ_CHECK(h.name.size() <= 20 && !h.name.contains(QChar(0)));
        for (uint16_t c : h.colors)
            FUZZ_CHECK((RgbOf24(Color15To24(c)) & 0x070707) == 0);
        FUZZ_CHECK(table.representative(k) == h.colors[31]);
    }

    HuesTable fromFile;
    FUZZ_CHECK(fromFile.load(FuzzFile(QStringLiteral("hues.mul"), bytes)) == HuesTable::LoadResult::Loaded);
    FUZZ_CHECK(fromFile.count() == table.count());
    for (int k = 0; k < table.count(); ++k)
        FUZZ_CHECK(fromFile.hue(k).colors == table.hue(k).colors && fromFile.hue(k).name == table.hue(k).name);
    return 0;
}
