// LZRW compress then decompress gives the input back: one block, the raw
// routines with exactly the room they promise to need, and whole streams.
#include "FuzzSupport.h"

#include "uikit/KitLZRW.h"

#include <QBuffer>

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzBytes(data, size);

    // The input is cut into pieces of LZRWChunkSize bytes; only the last may be shorter.
    for (qsizetype from = 0; from < input.size(); from += LZRWChunkSize) {
        const QByteArray chunk = input.mid(from, LZRWChunkSize);
        const int n = int(chunk.size());
        std::unique_ptr<quint8[]> src(new quint8[size_t(n)]);
        std::memcpy(src.get(), chunk.constData(), size_t(n));
        // The output area gets n + LZRWCompressSlack bytes, the room the compressor is allowed to
        // need.
        std::unique_ptr<quint8[]> packed(new quint8[size_t(n + LZRWCompressSlack)]);
        const int len = LZRWCompress(src.get(), packed.get(), n);
        // The compressed block is at least one byte and at most one byte longer than its input.
        FUZZ_CHECK(len >= 1 && len <= n + 1);
        // The block is copied into memory of exactly len bytes, so any read past its end is
        // caught.
        std::unique_ptr<quint8[]> block(new quint8[size_t(len)]);
        std::memcpy(block.get(), packed.get(), size_t(len));
        std::unique_ptr<quint8[]> back(new quint8[size_t(n)]);
        // With room for exactly n bytes, decompression must return n and rebuild the chunk.
        FUZZ_CHECK(LZRWDecompress(block.get(), back.get(), len, n) == n);
        FUZZ_CHECK(std::memcmp(back.get(), src.get(), size_t(n)) == 0);

        QByteArray out;
        // The block-level wrappers must round-trip the same chunk.
        FUZZ_CHECK(LZRWDecompressBlock(LZRWCompressBlock(chunk), out));
        FUZZ_CHECK(out == chunk);
    }

    QByteArray stream;
    {
        QByteArray in = input;
        QBuffer source(&in);
        source.open(QIODevice::ReadOnly);
        QBuffer dest(&stream);
        dest.open(QIODevice::WriteOnly);
        // The whole input is compressed as one stream, which must read the source to its end; an
        // empty input skips the loop above but still runs this path.
        CompressStream(source, dest, input.size());
        FUZZ_CHECK(source.pos() == input.size());
    }
    QByteArray back;
    QBuffer source(&stream);
    source.open(QIODevice::ReadOnly);
    QBuffer dest(&back);
    dest.open(QIODevice::WriteOnly);
    DecompressStream(source, dest);
    FUZZ_CHECK(back == input);
    // Decompressing the stream gives the input back and uses up every compressed byte.
    FUZZ_CHECK(source.atEnd());
    return 0;
}
