// The re-indent on any file bytes: the lines with their line ends give the
// text back, re-indenting twice changes nothing more than once, and the
// re-indented lines differ from the old ones only in leading and trailing
// blanks and control characters.
#include "FuzzSupport.h"

#include "base/Strings.h"
#include "base/TextCodec.h"
#include "check/Reindent.h"
#include "check/ScriptLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int tabWidth = data[0] % 17;
    const QString text = TextCodec::decodeText(FuzzBytes(data + 1, size - 1)).text;

    const TScriptLines split = SplitScriptLines(text);
    FUZZ_CHECK(split.Lines.size() == split.Ends.size());
    QString joined;
    for (qsizetype i = 0; i < split.Lines.size(); ++i)
        joined += split.Lines[i] + split.Ends[i];
    FUZZ_CHECK(joined == text);

    const QStringList once = ReindentLines(split.Lines, tabWidth);
    FUZZ_CHECK(once.size() == split.Lines.size());
    FUZZ_CHECK(ReindentLines(once, tabWidth) == once);
    for (qsizetype i = 0; i < once.size(); ++i) {
        const QString trimmed = TrimBlanksAndControls(split.Lines[i]);
        FUZZ_CHECK(TrimBlanksAndControls(once[i]) == trimmed);
        FUZZ_CHECK(once[i].endsWith(trimmed));
        FUZZ_CHECK(once[i].size() - trimmed.size() <= qsizetype(split.Lines.size()) * tabWidth);
    }
    return 0;
}
