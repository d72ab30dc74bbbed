// Folding on any script: after any run of folds and unfolds the page's
// unfolded text is the text it was opened with, and unfolding everything
// puts back exactly the file's bytes.
#include "FuzzSupport.h"

#include "base/TextCodec.h"
#include "editor/FoldEngine.h"
#include "editor/FoldModel.h"
#include "editor/PageDocument.h"

#include <Qsci/qsciscintilla.h>

namespace {
// SCI_GETTEXT writes at most the given length including a closing NUL, so the buffer gets one byte
// more than the text and the NUL is chopped off before returning.
QByteArray editorBytes(const QsciScintilla &ed)
{
    const long n = ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray b(int(n) + 1, '\0');
    ed.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(n + 1), b.data());
    b.chop(1);
    return b;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayList parts = FuzzParts(FuzzBytes(data, size), 2);
    const QByteArray file = parts[0];
    // Each byte of the second part is one operation, capped at 32 so a run stays short.
    const QByteArray ops = parts[1].left(32);
    const TextCodec::Decoded d = TextCodec::decode(file);

    QsciScintilla ed;
    ed.setUtf8(true);
    ed.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(d.utf8.size()),
                     d.utf8.constData());
    TPageDocument doc;
    TFoldEngine engine(&ed, &doc);

    for (char op : ops) {
        const int lines = ed.lines();
        const int line = (uchar(op) & 63) % std::max(lines, 1) + 1;
        switch (uchar(op) >> 6) {
        case 0:
            engine.FoldAt(line);
            break;
        case 1:
            engine.UnfoldAt(line);
            break;
        case 2:
            engine.FoldAll();
            break;
        default:
            // UnfoldAll must return an empty result whether or not any folds were open.
            FUZZ_CHECK(engine.UnfoldAll().isEmpty());
            break;
        }
        // These checks run after every operation, not only at the end, so the first step that
        // breaks them is the one that fails.
        FUZZ_CHECK(doc.FoldCount() >= 0 && doc.FoldCount() <= MaxFolds);
        FUZZ_CHECK(engine.LostCount() == 0);
        QByteArray unfolded;
        FUZZ_CHECK(engine.UnfoldedBytes(&unfolded));
        FUZZ_CHECK(unfolded == d.utf8);
    }
    // After the last unfold no fold may remain, and the editor's raw bytes must equal the decoded
    // text.
    FUZZ_CHECK(engine.UnfoldAll().isEmpty());
    FUZZ_CHECK(doc.FoldCount() == 0);
    const QByteArray back = editorBytes(ed);
    FUZZ_CHECK(back == d.utf8);
    // Encoding back with the encoding found on decoding must give exactly the opened file's bytes.
    FUZZ_CHECK(TextCodec::encode(back, d.format.encoding) == file);
    return 0;
}
