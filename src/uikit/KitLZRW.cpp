/*
 * Compresses one chunk into a block of literals, back-references and byte runs grouped under
 * 16-bit control words, and falls back to a stored copy when the result would not be shorter.
 * LZRWDecompress reverses this and checks every read and write against the block and output
 * bounds. LZRWFindMatch keeps a table of earlier positions per three-byte hash, filled only at
 * item starts during one LZRWCompress call. The stream functions cut the input into chunks and
 * frame each block with its length, all behind a total.
 */
#include "uikit/KitLZRW.h"

#include "uikit/KitErrors.h"
#include "uikit/KitSections.h"

#include <QIODevice>
#include <QtEndian>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr quint8 FlagCompressed = 64;
constexpr quint8 FlagStored = 128;
constexpr quint16 EmptySlot = 0xFFFF;
// Runs are stored as run − 16 in 12 bits: 4095 gives r1 = 15 and r2 = 239, which decodes as 15·256
// + 239 + 16.
constexpr int MaxRun = 4095;
constexpr int MinRun = 16;
constexpr int MaxMatch = 18;
constexpr int MinMatch = 3;
// A copy item keeps the offset in 12 bits and length − 3 in 4: offset 100 with length 5 gives key
// 1602, written as bytes 0x06 0x42.
constexpr int MaxOffset = 4096;
constexpr int ItemsPerGroup = 16;

// High byte first, the order in which LZRWDecompress reads it.
void putControl(quint8 *dest, int at, quint16 control)
{
    dest[at] = quint8(control >> 8);
    dest[at + 1] = quint8(control & 0xFF);
}

} // namespace

bool LZRWFindMatch(const quint8 *source, int x, int size, quint16 *hash, int &pos, int &len)
{
    const auto at = [&](int i) -> quint32 { return i < size ? source[i] : 0; };
    const quint32 key = (((at(x) << 4) ^ at(x + 1)) << 4) ^ at(x + 2);
    // The mask keeps h in range only because LZRWHashSize is a power of two.
    const quint32 h = ((key * 40543u) >> 4) & (LZRWHashSize - 1);
    const quint16 stored = hash[h];
    bool found = false;
    pos = 0;
    len = 0;
    // A stored position is compared as a signed 16-bit value: positions
    // from 32768 on are never matched against.
    if (stored != EmptySlot && x - qint16(stored) < MaxOffset) {
        pos = stored;
        // A match may run on into the bytes from x onward; the decoder's byte-by-byte copy
        // reproduces such an overlap.
        while (len < MaxMatch && x + len < size && source[x + len] == source[pos + len])
            ++len;
        found = len >= MinMatch;
    }
    // Recorded even after a match is found, so the slot always holds the newest position with that
    // hash.
    hash[h] = quint16(x);
    return found;
}

int LZRWCompress(const quint8 *source, quint8 *dest, int size)
{
    if (size < 1 || size > LZRWChunkSize)
        throw EKitError(QStringLiteral("LZRW Error!"));

    std::array<quint16, LZRWHashSize> hash;
    hash.fill(EmptySlot);

    dest[0] = FlagCompressed;
    int y = 3;         // output position
    int z = 1;         // where the current control word goes
    int items = 0;     // items in the current group
    quint16 control = 0;
    int x = 0;         // input position
    // The loop stops once the output passes the input size, and the block is then stored instead.
    // An item that starts at y = size can reserve a control word and write a 4-byte run, reaching
    // size + 6, which is LZRWCompressSlack.
    while (x < size && y <= size) {
        if (items == ItemsPerGroup) {
            putControl(dest, z, control);
            z = y;
            y += 2;
            items = 0;
        }
        // A run shorter than 16 is not skipped: only its first byte becomes a literal or the start
        // of a match.
        int run = 1;
        while (x + run < size && run < MaxRun && source[x] == source[x + run])
            ++run;
        if (run >= MinRun) {
            dest[y] = 0;
            dest[y + 1] = quint8((run - MinRun) >> 8);
            dest[y + 2] = quint8((run - MinRun) & 0xFF);
            dest[y + 3] = source[x];
            y += 4;
            x += run;
            control = quint16((control << 1) | 1);
        } else {
            int pos = 0;
            int len = 0;
            if (LZRWFindMatch(source, x, size, hash.data(), pos, len)) {
                const int key = ((x - pos) << 4) + (len - MinMatch);
                dest[y] = quint8(key >> 8);
                dest[y + 1] = quint8(key & 0xFF);
                y += 2;
                x += len;
                control = quint16((control << 1) | 1);
            } else {
                dest[y++] = source[x++];
                control = quint16(control << 1);
            }
        }
        ++items;
    }
    // The last group's bits are shifted up so that its first item sits at bit 15; after 3 items
    // they move 13 places.
    putControl(dest, z, quint16(quint32(control) << (ItemsPerGroup - items)));

    // The stored copy overwrites the compressed bytes, and the block is then size + 1 long.
    if (y > size) {
        std::memcpy(dest + 1, source, size_t(size));
        dest[0] = FlagStored;
        y = size + 1;
    }
    return y;
}

int LZRWDecompress(const quint8 *source, quint8 *dest, int size, int destCapacity)
{
    if (size < 1)
        return -1;
    if (source[0] == FlagStored) {
        const int n = size - 1;
        if (n > destCapacity)
            return -1;
        if (n > 0)
            std::memcpy(dest, source + 1, size_t(n));
        return n;
    }
    if (source[0] != FlagCompressed)
        return -1;
    // A flag plus a lone control word expands to nothing.
    if (size <= 3)
        return 0;

    quint16 control = quint16((source[1] << 8) | source[2]);
    int x = 3;
    int bitsLeft = ItemsPerGroup;
    int y = 0;
    for (;;) {
        // A control word is loaded only when another item is due; a control word at the very end
        // of the block is malformed, because the item check that follows fails.
        if (bitsLeft == 0) {
            if (x + 2 > size)
                return -1;
            control = quint16((source[x] << 8) | source[x + 1]);
            x += 2;
            bitsLeft = ItemsPerGroup;
        }
        if (control & 0x8000) {
            if (x + 2 > size)
                return -1;
            const int offset = source[x] * 16 + (source[x + 1] >> 4);
            if (offset != 0) {
                const int len = (source[x + 1] & 15) + MinMatch;
                x += 2;
                // Offset 0 marks a run, so offsets here are 1 … 4095; an offset above y would read
                // before the start of dest.
                if (offset > y || len > destCapacity - y)
                    return -1;
                // One byte at a time: an overlapping copy repeats a pattern.
                for (int i = 0; i < len; ++i, ++y)
                    dest[y] = dest[y - offset];
            } else {
                if (x + 4 > size)
                    return -1;
                const int count = source[x + 1] * 256 + source[x + 2] + MinRun;
                const quint8 value = source[x + 3];
                x += 4;
                if (count > destCapacity - y)
                    return -1;
                std::memset(dest + y, value, size_t(count));
                y += count;
            }
        } else {
            if (x >= size || y >= destCapacity)
                return -1;
            dest[y++] = source[x++];
        }
        control = quint16(control << 1);
        --bitsLeft;
        // Decoding ends when the block's bytes are used up after an item, so the zero bits padding
        // the last control word are never read.
        if (x >= size)
            return y;
    }
}

QByteArray LZRWCompressBlock(QByteArrayView input)
{
    // The output area includes the slack LZRWCompress may write; empty or over-long input makes
    // LZRWCompress throw.
    QByteArray block(input.size() + LZRWCompressSlack, Qt::Uninitialized);
    const int length = LZRWCompress(reinterpret_cast<const quint8 *>(input.data()),
                                    reinterpret_cast<quint8 *>(block.data()), int(input.size()));
    block.truncate(length);
    return block;
}

bool LZRWDecompressBlock(QByteArrayView block, QByteArray &output)
{
    // Blocks carry no expanded length, so the output is sized for a full chunk and cut down
    // afterwards.
    output.resize(LZRWChunkSize);
    const int n = LZRWDecompress(reinterpret_cast<const quint8 *>(block.data()),
                                 reinterpret_cast<quint8 *>(output.data()), int(block.size()),
                                 LZRWChunkSize);
    if (n < 0) {
        output.clear();
        return false;
    }
    output.truncate(n);
    return true;
}

void CompressStream(QIODevice &source, QIODevice &dest, qint64 count)
{
    // The blocks are gathered first so that a source ending early leaves
    // dest untouched.
    QByteArray stream(4, '\0');
    std::vector<quint8> input(LZRWChunkSize);
    std::vector<quint8> block(LZRWChunkSize + LZRWCompressSlack);
    qint64 total = 0;
    while (count > 0) {
        const int n = int(qMin<qint64>(count, LZRWChunkSize));
        ReadStreamBuffer(source, reinterpret_cast<char *>(input.data()), n);
        const int length = LZRWCompress(input.data(), block.data(), n);
        char prefix[4];
        qToLittleEndian<quint32>(quint32(length), prefix);
        stream.append(prefix, 4);
        stream.append(reinterpret_cast<const char *>(block.data()), length);
        total += 4 + length;
        count -= n;
    }
    if (total > std::numeric_limits<quint32>::max())
        throw EKitError(QStringLiteral("LZRW Error!"));
    qToLittleEndian<quint32>(quint32(total), stream.data());
    WriteStreamBuffer(dest, stream.constData(), stream.size());
}

void DecompressStream(QIODevice &source, QIODevice &dest)
{
    // The total is taken as an unsigned 32-bit value.
    qint64 total = quint32(ReadStreamInteger(source));
    std::vector<quint8> output(LZRWChunkSize);
    while (total > 0) {
        if (total < 4)
            throw EKitReadError();
        const qint64 length = quint32(ReadStreamInteger(source));
        // No block is longer than a stored chunk, and the blocks add up to
        // the total exactly.
        if (length < 1 || length > LZRWChunkSize + 1 || 4 + length > total)
            throw EKitReadError();
        const QByteArray block = ReadStreamBytes(source, length);
        const int n = LZRWDecompress(reinterpret_cast<const quint8 *>(block.constData()),
                                     output.data(), int(length), LZRWChunkSize);
        if (n < 0)
            throw EKitReadError();
        WriteStreamBuffer(dest, reinterpret_cast<const char *>(output.data()), n);
        // Each block uses up 4 + length of the total, so a well-formed stream ends exactly at
        // zero.
        total -= 4 + length;
    }
}
