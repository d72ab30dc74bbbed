// The pieces of the kit's container streams on any bytes: sized and
// compressed sections, string lists, bitmap sections and short strings.
// Damaged input raises a kit error; what is read is written back the same.
#include "FuzzSupport.h"

#include "uikit/KitErrors.h"
#include "uikit/KitSections.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte selects the test: bits 0-2 pick one of four pairs of cases, bit 3 turns
    // compression on. Example: 0x0B gives 3, a string list, compressed.
    const int what = data[0] & 7;
    const bool compressed = data[0] & 8;
    QByteArray bytes = FuzzBytes(data + 1, size - 1);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    // Set once the input is read: writing and reading back must not fail.
    bool read = false;
    try {
        switch (what) {
        case 0:
        case 1: {
            const QByteArray body = ReadStreamSection(stream, compressed);
            read = true;
            WriteStreamSection(out, body, compressed);
            QBuffer again(&written);
            again.open(QIODevice::ReadOnly);
            FUZZ_CHECK(ReadStreamSection(again, compressed) == body);
            break;
        }
        case 2:
        case 3: {
            QByteArrayList lines;
            ReadStreamStrings(stream, lines, compressed);
            read = true;
            for (const QByteArray &l : lines)
                FUZZ_CHECK(!l.contains('\r') && !l.contains('\n'));
            FUZZ_CHECK(KitSplitText(KitStringsText(lines)) == lines);
            WriteStreamStrings(out, lines, compressed);
            QBuffer again(&written);
            again.open(QIODevice::ReadOnly);
            QByteArrayList back;
            ReadStreamStrings(again, back, compressed);
            FUZZ_CHECK(back == lines);
            break;
        }
        case 4:
        case 5: {
            TKitBitmap bmp;
            ReadStreamGraphic(stream, bmp, compressed);
            read = true;
            // Each save format is written afresh: clearing written and seeking out to 0 makes each
            // pass read back only its own output.
            for (TKitSavePixelFormat f : {spfDefault, spfMono, spf4bit, spf8bit}) {
                // An empty bitmap skips all writing.
                if (bmp.isEmpty())
                    break;
                written.clear();
                out.seek(0);
                WriteStreamBitmap(out, bmp, compressed, f);
                QBuffer again(&written);
                again.open(QIODevice::ReadOnly);
                TKitBitmap back;
                ReadStreamGraphic(again, back, compressed);
                // Reduced formats may lose colours, so only the size must survive; spfDefault must
                // give back an equal bitmap.
                FUZZ_CHECK(back.width() == bmp.width() && back.height() == bmp.height());
                if (f == spfDefault)
                    FUZZ_CHECK(back == bmp);
            }
            break;
        }
        default: {
            // Records of short string, integer and boolean are read until the stream ends; read
            // stays false here, so a kit error at any point passes.
            while (!stream.atEnd()) {
                const QByteArray s = ReadStreamShortString(stream);
                // A short string read must fit the limit and be writable again.
                FUZZ_CHECK(s.size() <= KitShortStringMax);
                FUZZ_CHECK(WriteStreamShortString(out, s));
                ReadStreamInteger(stream);
                ReadStreamBoolean(stream);
            }
            break;
        }
        }
    } catch (const EKitError &) {
        FUZZ_CHECK(!read);
    }
    return 0;
}
