#pragma once
// The game client's colour table "Hues.mul".
//
// The file is a sequence of 708-byte groups; a shorter remainder at its end
// is ignored.  A group is a 4-byte header (unused) and 8 entries of 88 bytes:
// 32 colours of 16 bits (little-endian, 15-bit colours), the table start and
// end (16 bits each, unused here) and a name of 20 single-byte characters,
// padded with NUL.  Hue k is entry k mod 8 of group k div 8; its hue number
// is k + 1.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QByteArray;
class QIODevice;

struct HueEntry
{
    std::array<uint16_t, 32> colors{};
    uint16_t tableStart = 0;
    uint16_t tableEnd = 0;
    QString name; // up to the first NUL, through the Windows-1252 table
};

class HuesTable
{
public:
    static constexpr int GroupSize = 708;
    static constexpr int EntriesPerGroup = 8;
    static constexpr int EntrySize = 88;
    // Hue numbers are 16-bit values in the game, so no table holds more
    // hues than this; the rest of a bigger file is not read.
    static constexpr int MaxGroups = 65536 / EntriesPerGroup;

    enum class LoadResult {
        Loaded,     // the table holds what the file held (maybe nothing)
        Missing,    // no such file, or no regular file (a named pipe ...)
        Unreadable  // the file exists but cannot be opened for reading
    };

    // Replaces the table with the file's groups.
    LoadResult load(const QString &path);
    // Replaces the table with the groups of the stream, up to its end.
    void read(QIODevice &in);
    void clear() { hues_.clear(); }

    // Number of hues: 8 per whole group.
    int count() const { return int(hues_.size()); }
    int groupCount() const { return count() / EntriesPerGroup; }
    const HueEntry &hue(int k) const { return hues_[size_t(k)]; }
    // The colour that stands for the hue: the last of its 32.
    uint16_t representative(int k) const { return hues_[size_t(k)].colors[31]; }

    // One group's 708 bytes into its eight entries.
    static void decodeGroup(const QByteArray &group, HueEntry out[EntriesPerGroup]);

private:
    std::vector<HueEntry> hues_;
};
