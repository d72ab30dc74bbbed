/*
 * Decodes the hues file group by group into the flat vector hues_. load opens the file through
 * OpenGameFile and maps the outcome. read then takes whole groups until MaxGroups or a short read.
 * decodeGroup splits one group's bytes into EntriesPerGroup entries, past a 4-byte group header.
 */
#include "pickers/HuesFile.h"

#include "base/Cp1252.h"
#include "pickers/GameFiles.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace {
constexpr int kHeaderSize = 4;
constexpr int kNameOffset = 68;
constexpr int kNameSize = 20;

uint16_t word(const char *p) { return qFromLittleEndian<uint16_t>(p); }
} // namespace

void HuesTable::decodeGroup(const QByteArray &group, HueEntry out[EntriesPerGroup])
{
    // Callers pass only full groups; read drops any shorter read before calling.
    Q_ASSERT(group.size() >= GroupSize);
    for (int e = 0; e < EntriesPerGroup; ++e) {
        const char *entry = group.constData() + kHeaderSize + e * EntrySize;
        HueEntry &h = out[e];
        for (int i = 0; i < 32; ++i)
            h.colors[size_t(i)] = word(entry + 2 * i);
        h.tableStart = word(entry + 64);
        h.tableEnd = word(entry + 66);
        const char *name = entry + kNameOffset;
        // The name ends at its first NUL byte, or after 20 bytes when it has none.
        const int len = int(qstrnlen(name, kNameSize));
        h.name = Cp1252ToUnicode(QByteArray(name, len));
    }
}

void HuesTable::read(QIODevice &in)
{
    hues_.clear();
    HueEntry group[EntriesPerGroup];
    // Group by group, so that an odd file costs no more memory than the
    // table it can hold.
    for (int g = 0; g < MaxGroups; ++g) {
        const QByteArray bytes = in.read(GroupSize);
        // A trailing partial group is dropped rather than half decoded.
        if (bytes.size() < GroupSize)
            break;
        decodeGroup(bytes, group);
        hues_.insert(hues_.end(), group, group + EntriesPerGroup);
    }
}

HuesTable::LoadResult HuesTable::load(const QString &path)
{
    // Clearing the table first leaves it empty when the file is missing or unreadable.
    hues_.clear();
    QFile f;
    switch (OpenGameFile(f, path)) {
    case GameFileOpen::Missing:
        return LoadResult::Missing;
    case GameFileOpen::Unreadable:
        return LoadResult::Unreadable;
    case GameFileOpen::Opened:
        break;
    }
    read(f);
    return LoadResult::Loaded;
}
