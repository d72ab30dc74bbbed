// The kit's compressed stream reader on any stream: a damaged stream
// raises the kit's read error and nothing else.
#include "FuzzSupport.h"

#include "uikit/KitErrors.h"
#include "uikit/KitLZRW.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    QByteArray expanded;
    QBuffer dest(&expanded);
    dest.open(QIODevice::WriteOnly);
    try {
        DecompressStream(source, dest);
        // Each block expands to at most one chunk.
        FUZZ_CHECK(expanded.size() <= qsizetype(size) / 4 * LZRWChunkSize);
    } catch (const EKitReadError &) {
    }
    return 0;
}
