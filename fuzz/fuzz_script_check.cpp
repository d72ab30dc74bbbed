// The script check on any file bytes: the whole check, and the same check
// driven line by line as the run frame drives it.  The check the page runs
// reads the editor's bytes (the decoded file, or any bytes a file with the
// byte-order mark hands on) without making lines of them; it finds what the
// check of the same text as a list of lines finds, and counts "[EOF]" and
// any other text as that does.
#include "FuzzSupport.h"

#include "base/TextCodec.h"
#include "check/ScriptCheck.h"

namespace {

QStringList stepped(const TLineSource &lines, const TSearchOptions &options)
{
    TScriptChecker checker;
    checker.begin(lines);
    QStringList out;
    while (!checker.atEnd()) {
        const int before = checker.next();
        out << checker.step();
        FUZZ_CHECK(checker.next() > before && checker.next() <= lines.lineCount() + 1);
    }
    out << checker.finish(options);
    return out;
}

// Compares the check of the bytes with the check of their lines as text.
void checkBytes(QByteArrayView editorBytes, const QString &needle)
{
    const TTextLines bytes(editorBytes);
    const QStringList list = TextCodec::splitLines(FuzzPageText(editorBytes));
    FUZZ_CHECK(bytes.lineCount() == list.size());
    const TStringLines listLines(list);
    for (bool matchCase : {false, true}) {
        for (bool wholeWord : {false, true}) {
            TSearchOptions options;
            options.MatchCase = matchCase;
            options.WholeWord = wholeWord;
            const QStringList whole = CheckScriptLines(bytes, options);
            FUZZ_CHECK(whole == CheckScriptLines(list, options));
            FUZZ_CHECK(stepped(bytes, options) == whole);
            for (const QString &what : {QStringLiteral("[EOF]"), needle}) {
                const int n = CountOccurrences(bytes, what, options);
                FUZZ_CHECK(n >= 0 && n == CountOccurrences(list, what, options));
            }
        }
    }
    for (int i = 0; i < list.size(); ++i) {
        if (BeginsWithCI(CheckView(list.at(i)), QLatin1String("DORAND"))) {
            QStringList fromBytes;
            QStringList fromList;
            const int last = CheckDoRand(bytes, i, fromBytes);
            FUZZ_CHECK(last == CheckDoRand(list, i, fromList) && fromBytes == fromList);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray fileBytes = FuzzBytes(data, size);
    const QStringList lines = TextCodec::decodeLines(fileBytes);
    for (bool matchCase : {false, true}) {
        for (bool wholeWord : {false, true}) {
            TSearchOptions options;
            options.MatchCase = matchCase;
            options.WholeWord = wholeWord;
            const QStringList whole = CheckScriptLines(lines, options);
            FUZZ_CHECK(stepped(TStringLines(lines), options) == whole);

            TScriptChecker checker;
            checker.begin(lines);
            QStringList fromList;
            while (!checker.atEnd())
                fromList << checker.step();
            fromList << checker.finish(options);
            FUZZ_CHECK(fromList == whole);
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (BeginsWithCI(CheckView(lines.at(i)), QLatin1String("DORAND"))) {
            QStringList findings;
            const int last = CheckDoRand(lines, i, findings);
            FUZZ_CHECK(last >= i && last < lines.size());
        }
    }

    // A text to count: the last line's end, from a place the first byte picks.
    QString needle;
    if (!lines.isEmpty() && size > 0)
        needle = lines.back().mid(data[0] % std::max<qsizetype>(1, lines.back().size()), 12);

    // The editor's bytes of the file, and the file's bytes themselves as a
    // file with the byte-order mark hands them to the editor.
    const TextCodec::Decoded d = TextCodec::decode(fileBytes);
    checkBytes(d.utf8, needle);
    checkBytes(fileBytes, needle);
    // Outside a file with the byte-order mark the editor's text is the
    // program's text of the file: same findings as its lines.
    if (d.format.encoding != TextEncoding::Utf8Bom)
        FUZZ_CHECK(CheckScriptLines(TTextLines(d.utf8)) == CheckScriptLines(lines));
    return 0;
}
