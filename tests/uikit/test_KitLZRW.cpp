#include "uikit/KitErrors.h"
#include "uikit/KitLZRW.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <functional>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// What transfer writes when it reads a buffer holding input.
QByteArray transferred(const QByteArray &input,
                       const std::function<void(QIODevice &, QIODevice &)> &transfer)
{
    QByteArray in = input;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer dest(&out);
    dest.open(QIODevice::WriteOnly);
    transfer(source, dest);
    return out;
}

QByteArray compressedStream(const QByteArray &input)
{
    return transferred(input, [](QIODevice &source, QIODevice &dest) {
        CompressStream(source, dest, source.size());
        EXPECT_EQ(source.pos(), source.size());
        EXPECT_EQ(dest.pos(), dest.size());
    });
}

QByteArray expandedStream(const QByteArray &stream)
{
    return transferred(stream, [](QIODevice &source, QIODevice &dest) { DecompressStream(source, dest); });
}

quint32 le32(const QByteArray &bytes, int at)
{
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8
        | quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
}

// Inputs that exercise runs, copies, overlapping copies and group edges.
QList<QByteArray> craftedInputs()
{
    QList<QByteArray> inputs;
    for (int n : {15, 16, 17, 18, 19, 4095, 4096, 4111, 4112, 9000})
        inputs << QByteArray(n, 'z');
    inputs << QByteArray("abc").repeated(2000) << QByteArray("ab").repeated(7)
           << QByteArray("The quick brown fox jumps over the lazy dog. ").repeated(300);
    QByteArray mixed;
    for (int i = 0; i < 3000; ++i)
        mixed += i % 7 == 0 ? QByteArray(i % 40, char(i)) : QByteArray::number(i * 37 % 101);
    inputs << mixed;
    // Text with long runs inside a block boundary's reach.
    QByteArray edge = randomBytes(LZRWChunkSize - 10, 5);
    edge += QByteArray(30, 'q');
    inputs << edge;
    return inputs;
}

} // namespace

TEST(KitLZRW, ShortBlocksCompressToTheirHandComputedBytes)
{
    struct Case
    {
        QByteArray input;
        QByteArray block;
    };
    const QList<Case> cases = {
        // A run of 20: flag, one control word, one run item counting 20 - 16.
        {QByteArray(20, 'a'), hex("40 8000 00000461")},
        // 15 equal bytes: a literal, then a copy of offset 1 and length 14.
        {QByteArray(15, 'a'), hex("40 4000 61 001b")},
        // One byte does not shrink: stored.
        {QByteArray("x"), hex("80 78")},
        // A repeated three-byte pattern: three literals and one overlapping
        // copy of offset 3 and length 15.
        {QByteArray("abc").repeated(6), hex("40 1000 616263 003c")},
        // Sixteen literals fill the first group; the copy opens a second.
        {QByteArray("ABCDEFGHIJKLMNOP").repeated(2),
         hex("40 0000 4142434445464748494a4b4c4d4e4f50 8000 010d")},
        // "acs" shares the hash slot of "abc" and displaces it, so the second
        // "abc" finds no match and stays literal.
        {QByteArray("abcacsabc") + QByteArray(20, 'z'), hex("40 0040 616263616373616263 0000047a")},
        // A match 4095 bytes back is taken, one 4096 bytes back is not.
        {QByteArray("abc") + QByteArray(4092, '\0') + "abc", hex("40 1800 616263 000fec00 fff0")},
        {QByteArray("abc") + QByteArray(4093, '\0') + "abc", hex("40 1000 616263 000fed00 616263")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LZRWCompressBlock(c.input).toHex(' '), c.block.toHex(' ')) << c.input.left(20).data();
        QByteArray expanded;
        ASSERT_TRUE(LZRWDecompressBlock(c.block, expanded));
        EXPECT_EQ(expanded, c.input);
    }
}

TEST(KitLZRW, StoredPositionsFrom32768OnNeverMatch)
{
    // Zeros go out as runs (which leave the hash table alone); the repeated
    // 01 02 03 from position 32768 on finds only positions of 32768 or more
    // and so stays literal.
    QByteArray input(32768, '\0');
    input += hex("01020301020301020301020301");
    ASSERT_EQ(input.size(), LZRWChunkSize);
    const QByteArray run = hex("000fef00");
    const QByteArray expected = hex("40 ff40") + run.repeated(8) + hex("00 0014 010203010203")
        + hex("0000 01020301020301");
    EXPECT_EQ(LZRWCompressBlock(input).toHex(' '), expected.toHex(' '));
}

TEST(KitLZRW, RandomBytesAreStored)
{
    const QByteArray input = randomBytes(5000, 1);
    const QByteArray block = LZRWCompressBlock(input);
    ASSERT_EQ(block.size(), input.size() + 1);
    EXPECT_EQ(quint8(block[0]), 128);
    EXPECT_EQ(block.mid(1), input);
}

TEST(KitLZRW, BlocksRoundTrip)
{
    QList<QByteArray> inputs = craftedInputs();
    for (int size : {1, 2, 3, 4, 17, 100, 1000, LZRWChunkSize})
        inputs << randomBytes(size, quint32(size));
    // Random bytes over a small alphabet compress partly.
    QRandomGenerator random(7);
    QByteArray few(LZRWChunkSize, '\0');
    for (char &c : few)
        c = "abcd"[random.bounded(4)];
    inputs << few;
    for (const QByteArray &input : inputs) {
        const QByteArray in = input.left(LZRWChunkSize);
        const QByteArray block = LZRWCompressBlock(in);
        EXPECT_LE(block.size(), in.size() + 1);
        QByteArray expanded;
        ASSERT_TRUE(LZRWDecompressBlock(block, expanded)) << in.size();
        EXPECT_EQ(expanded, in) << in.size();
    }
}

TEST(KitLZRW, CompressorRefusesBlocksItCannotAddress)
{
    QByteArray big(LZRWChunkSize + 1, 'a');
    QByteArray out(big.size() + LZRWCompressSlack, '\0');
    try {
        LZRWCompress(reinterpret_cast<const quint8 *>(big.constData()),
                     reinterpret_cast<quint8 *>(out.data()), big.size());
        FAIL() << "no exception";
    } catch (const EKitError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("LZRW Error!"));
    }
    EXPECT_THROW(LZRWCompressBlock(QByteArray()), EKitError);
}

TEST(KitLZRW, MalformedBlocksAreRejected)
{
    struct Case
    {
        const char *what;
        QByteArray block;
    };
    const QList<Case> cases = {
        {"empty block", QByteArray()},
        {"unknown flag", hex("00 0000 61")},
        {"copy before the output start", hex("40 8000 0010")},
        {"copy reaching too far back", hex("40 4000 61 0020")},
        {"copy item cut off", hex("40 8000 00")},
        {"run item cut off", hex("40 8000 000004")},
        {"control word cut off", hex("40 0000 000102030405060708090a0b0c0d0e0f 00")},
        {"nothing after a control word", hex("40 0000 000102030405060708090a0b0c0d0e0f 0000")},
        // Nine runs of 4111 bytes expand past any chunk.
        {"output beyond a chunk",
         hex("40 ff80") + hex("000fff61").repeated(9)},
        {"stored block beyond a chunk", hex("80") + QByteArray(LZRWChunkSize + 1, 'a')},
    };
    for (const Case &c : cases) {
        QByteArray expanded;
        EXPECT_FALSE(LZRWDecompressBlock(c.block, expanded)) << c.what;
    }
    // The output area bounds every write.
    const QByteArray run = hex("40 8000 00000061");
    quint8 small[15];
    EXPECT_EQ(LZRWDecompress(reinterpret_cast<const quint8 *>(run.constData()), small, run.size(),
                             int(sizeof small)),
              -1);
    quint8 enough[16];
    EXPECT_EQ(LZRWDecompress(reinterpret_cast<const quint8 *>(run.constData()), enough, run.size(),
                             int(sizeof enough)),
              16);
}

TEST(KitLZRW, DegenerateBlocksExpandToNothing)
{
    QByteArray expanded("junk");
    ASSERT_TRUE(LZRWDecompressBlock(hex("80"), expanded));
    EXPECT_TRUE(expanded.isEmpty());
    ASSERT_TRUE(LZRWDecompressBlock(hex("40 0000"), expanded));
    EXPECT_TRUE(expanded.isEmpty());
}

TEST(KitLZRW, StreamLayout)
{
    // Empty input: total 0, no blocks; expanding it writes nothing.
    EXPECT_EQ(compressedStream(QByteArray()), hex("00000000"));
    EXPECT_TRUE(expandedStream(hex("00000000")).isEmpty());

    // One block: total = 4 + block length.
    EXPECT_EQ(compressedStream(QByteArray(20, 'a')), hex("0b000000 07000000 40800000000461"));

    // One byte past a chunk: two blocks, the second made from that byte.
    QByteArray input(LZRWChunkSize, 'r');
    input += 'S';
    const QByteArray stream = compressedStream(input);
    const quint32 first = le32(stream, 4);
    EXPECT_EQ(le32(stream, 0), quint32(stream.size() - 4));
    ASSERT_EQ(quint32(stream.size()), 4 + 4 + first + 4 + 2);
    EXPECT_EQ(stream.right(6), hex("02000000 8053"));
    EXPECT_EQ(expandedStream(stream), input);
}

TEST(KitLZRW, StreamsRoundTrip)
{
    QList<QByteArray> inputs = craftedInputs();
    inputs << randomBytes(100000, 3) << QByteArray(3 * LZRWChunkSize, 'k')
           << randomBytes(LZRWChunkSize, 4) + QByteArray(LZRWChunkSize, '\0');
    for (const QByteArray &input : inputs)
        EXPECT_EQ(expandedStream(compressedStream(input)), input) << input.size();
}

TEST(KitLZRW, CompressStreamTakesCountBytesFromThePosition)
{
    QByteArray in("headerPAYLOADPAYLOADPAYLOADtrailer");
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    source.seek(6);
    QByteArray out("xy");
    QBuffer dest(&out);
    dest.open(QIODevice::ReadWrite);
    dest.seek(2);
    CompressStream(source, dest, 21);
    EXPECT_EQ(source.pos(), 27);
    EXPECT_EQ(dest.pos(), out.size());
    EXPECT_EQ(out.left(2), QByteArray("xy"));
    EXPECT_EQ(expandedStream(out.mid(2)), QByteArray("PAYLOAD").repeated(3));
}

TEST(KitLZRW, CompressStreamStopsOnAShortSource)
{
    // The source holds fewer bytes than asked for: a read error, and the
    // target stays untouched instead of the compressor waiting forever.
    QByteArray in = randomBytes(40000, 9);
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer dest(&out);
    dest.open(QIODevice::WriteOnly);
    try {
        CompressStream(source, dest, 50000);
        FAIL() << "no exception";
    } catch (const EKitReadError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream-Lesefehler"));
    }
    EXPECT_TRUE(out.isEmpty());
}

TEST(KitLZRW, CorruptStreamsRaiseReadErrors)
{
    const QByteArray good = compressedStream(QByteArray("abc").repeated(50) + randomBytes(50, 2));
    const quint32 length = le32(good, 4);
    const auto withInt = [&](int at, quint32 value) {
        QByteArray bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i));
        return bytes;
    };
    QByteArray badItem = good;
    badItem[8] = 0x40;  // compressed flag
    badItem[9] = char(0xFF);
    badItem[10] = char(0xFF);
    badItem[11] = 0;    // first item: a copy of offset 0x00f > 0 bytes written
    badItem[12] = char(0xF0);
    const struct
    {
        const char *what;
        QByteArray stream;
    } cases[] = {
        {"no total", hex("0000")},
        {"total without blocks", hex("08000000")},
        {"block cut off", good.left(good.size() - 3)},
        {"total shorter than the block", withInt(0, length + 3)},
        {"total longer than the blocks", withInt(0, length + 5) + hex("000000")},
        {"zero block length", withInt(4, 0)},
        {"block longer than any chunk", withInt(4, LZRWChunkSize + 2)},
        {"huge block length", withInt(4, 0x7FFFFFF0)},
        {"damaged block", badItem},
    };
    for (const auto &c : cases)
        EXPECT_THROW(expandedStream(c.stream), EKitReadError) << c.what;
}

TEST(KitLZRW, BlocksExpandedBeforeADamagedOneStayWritten)
{
    QByteArray input(LZRWChunkSize, 'm');
    input += QByteArray(100, 'n');
    QByteArray stream = compressedStream(input);
    stream.chop(1);
    QBuffer source(&stream);
    source.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer dest(&out);
    dest.open(QIODevice::WriteOnly);
    EXPECT_THROW(DecompressStream(source, dest), EKitReadError);
    EXPECT_EQ(out, QByteArray(LZRWChunkSize, 'm'));
}

TEST(KitLZRW, RandomlyDamagedBlocksStayInsideTheirBuffers)
{
    // Whatever the bytes, expanding reads only the block and writes only the
    // output area; the result is an error or at most one chunk.
    const QByteArray input = QByteArray("abcabd").repeated(300) + QByteArray(500, 'r') + randomBytes(200, 8);
    const QByteArray block = LZRWCompressBlock(input);
    ASSERT_EQ(quint8(block[0]), 64);
    QRandomGenerator random(12);
    int rejected = 0;
    for (int round = 0; round < 2000; ++round) {
        // Cut somewhere, then change a few bytes after the flag.
        QByteArray damaged = block.left(2 + random.bounded(block.size() - 1));
        for (int i = 0, n = 1 + random.bounded(4); i < n; ++i)
            damaged[1 + random.bounded(damaged.size() - 1)] = char(random.bounded(256));
        QByteArray expanded;
        const bool ok = LZRWDecompressBlock(damaged, expanded);
        EXPECT_LE(expanded.size(), ok ? LZRWChunkSize : 0);
        rejected += ok ? 0 : 1;
    }
    EXPECT_GT(rejected, 100);
}
