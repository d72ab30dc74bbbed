// Decode then encode gives the file's bytes back, by every path the
// program takes: editor bytes, text, pieces written to a file, the code
// page alone and the escaped UTF-8 text.
#include "FuzzSupport.h"

#include "base/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);

    const TextCodec::Decoded d = TextCodec::decode(bytes);
    bool lossless = false;
    FUZZ_CHECK(TextCodec::encode(d.utf8, d.format.encoding, &lossless) == bytes);
    FUZZ_CHECK(lossless);

    QByteArray written;
    lossless = false;
    FUZZ_CHECK(TextCodec::writeEncoded(
        d.utf8.constData(), d.utf8.size(), d.format.encoding,
        [&](const char *p, qsizetype n) {
            written.append(p, n);
            return true;
        },
        &lossless));
    FUZZ_CHECK(written == bytes);
    FUZZ_CHECK(lossless);

    const TextCodec::DecodedText t = TextCodec::decodeText(bytes);
    lossless = false;
    FUZZ_CHECK(TextCodec::encodeText(t.text, t.format.encoding, &lossless) == bytes);
    FUZZ_CHECK(lossless);

    // Any bytes through the code page, and as escaped UTF-8 text.
    const QByteArray utf8 = TextCodec::ansiToUtf8(bytes.constData(), bytes.size());
    lossless = false;
    FUZZ_CHECK(TextCodec::utf8ToAnsi(utf8.constData(), utf8.size(), &lossless) == bytes);
    FUZZ_CHECK(lossless);
    FUZZ_CHECK(TextCodec::textToUtf8(TextCodec::utf8ToText(bytes.constData(), bytes.size())) == bytes);
    return 0;
}
