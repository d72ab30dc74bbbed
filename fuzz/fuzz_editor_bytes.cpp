// The page editor's bytes on any bytes (NULs and invalid UTF-8 of a file
// with the byte-order mark included): a text put in comes out as it went in,
// as one block and as the two parts on either side of the insertion gap;
// reading the parts moves the gap by three bytes at most and, in valid UTF-8,
// cuts no character in two; a whole text put in over another is one undo
// step, also while the editor is read-only.
//
// Input: a byte for the place to type at, a byte of flags, then the text,
// what is typed and the replacement, separated by "\n===\n".
#include "FuzzSupport.h"

#include "base/TextCodec.h"
#include "editor/SynEdit.h"

namespace {

long gapOf(const TSynEdit &ed)
{
    return ed.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
}

void checkParts(TSynEdit &ed, const QByteArray &text)
{
    const long before = gapOf(ed);
    const TSynEdit::Parts parts = ed.bytesInPlace();
    const long after = gapOf(ed);
    FUZZ_CHECK(parts.first.toByteArray() + parts.second.toByteArray() == text);
    FUZZ_CHECK(before - after >= 0 && before - after <= 3);
    FUZZ_CHECK(parts.first.size() <= before && parts.first.size() >= before - 3);
    if (TextCodec::isValidUtf8(text.constData(), text.size()))
        FUZZ_CHECK(parts.second.isEmpty() || (uchar(parts.second.front()) & 0xC0) != 0x80);
    // Read as one block the text is the same.
    FUZZ_CHECK(ed.bytesView() == text);
    FUZZ_CHECK(ed.bytes() == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static TSynEdit *ed = new TSynEdit;
    const uint8_t at = data[0];
    const bool readOnly = data[1] & 1;
    const QByteArrayList parts = FuzzParts(FuzzBytes(data + 2, size - 2), 3);
    const QByteArray &text = parts[0];
    const QByteArray &typed = parts[1];
    const QByteArray &replacement = parts[2];

    ed->setReadOnly(false);
    ed->setBytes(text);
    FUZZ_CHECK(!ed->isUndoAvailable());
    FUZZ_CHECK(ed->bytes() == text);
    checkParts(*ed, text);

    // Typing somewhere moves the gap there.
    const long pos = long(at) % (text.size() + 1);
    ed->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(pos), pos);
    ed->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(typed.size()), typed.constData());
    const QByteArray withTyped = ed->bytes();
    FUZZ_CHECK(withTyped == text.left(pos) + typed + text.mid(pos));
    ed->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(pos), pos);
    ed->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(typed.size()), typed.constData());
    const QByteArray twice = text.left(pos) + typed + typed + text.mid(pos);
    checkParts(*ed, twice);

    // The whole text replaced: one undo step.
    ed->setReadOnly(readOnly);
    ed->replaceAllBytes(replacement);
    FUZZ_CHECK(ed->isReadOnly() == readOnly);
    FUZZ_CHECK(ed->bytes() == replacement);
    checkParts(*ed, replacement);
    ed->setReadOnly(false);
    ed->undo();
    FUZZ_CHECK(ed->bytes() == twice);
    ed->redo();
    FUZZ_CHECK(ed->bytes() == replacement);

    // Put in over it while read-only, the text is the new one and undo empty.
    ed->setReadOnly(true);
    ed->setBytes(text);
    FUZZ_CHECK(ed->isReadOnly() && !ed->isUndoAvailable() && ed->bytes() == text);
    return 0;
}
