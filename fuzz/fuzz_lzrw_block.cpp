// The kit's LZRW block decoder on any block, into output areas of several
// sizes: it writes only inside the area and agrees with itself.
#include "FuzzSupport.h"

#include "uikit/KitLZRW.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(LZRWChunkSize) * 2)
        return 0;
    const int n = int(size);
    // The block in memory of its own size, so reading past it is caught.
    std::unique_ptr<quint8[]> block(new quint8[size_t(n)]);
    if (n)
        std::memcpy(block.get(), data, size_t(n));

    int full = -1;
    QByteArray fullBytes;
    for (int capacity : {LZRWChunkSize, 0, 1, 17, n, 2 * n + 3}) {
        std::unique_ptr<quint8[]> out(new quint8[size_t(capacity) + 1]);
        out[size_t(capacity)] = 0xA5;
        const int r = LZRWDecompress(block.get(), out.get(), n, capacity);
        FUZZ_CHECK(r >= -1 && r <= capacity);
        FUZZ_CHECK(out[size_t(capacity)] == 0xA5);
        if (capacity == LZRWChunkSize) {
            full = r;
            if (r >= 0)
                fullBytes = QByteArray(reinterpret_cast<const char *>(out.get()), r);
        } else if (full >= 0 && capacity >= full) {
            // Room enough: the same bytes as with the largest area.
            FUZZ_CHECK(r == full);
            FUZZ_CHECK(QByteArray(reinterpret_cast<const char *>(out.get()), r) == fullBytes);
        }
    }

    QByteArray output;
    const bool ok = LZRWDecompressBlock(QByteArrayView(block.get(), n), output);
    FUZZ_CHECK(ok == (full >= 0));
    if (ok)
        FUZZ_CHECK(output == fullBytes);
    return 0;
}
