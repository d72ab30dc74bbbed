// The script check on any file bytes: the whole check, and the same check
// driven line by line as the run frame drives it.
#include "FuzzSupport.h"

#include "base/TextCodec.h"
#include "check/ScriptCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = TextCodec::decodeLines(FuzzBytes(data, size));
    for (bool matchCase : {false, true}) {
        for (bool wholeWord : {false, true}) {
            TSearchOptions options;
            options.MatchCase = matchCase;
            options.WholeWord = wholeWord;
            const QStringList whole = CheckScriptLines(lines, options);

            TScriptChecker checker;
            checker.begin(lines);
            QStringList stepped;
            while (!checker.atEnd()) {
                const int before = checker.next();
                stepped << checker.step();
                FUZZ_CHECK(checker.next() > before && checker.next() <= lines.size() + 1);
            }
            stepped << checker.finish(options);
            FUZZ_CHECK(stepped == whole);
            FUZZ_CHECK(CountOccurrences(lines, QStringLiteral("[EOF]"), options) >= 0);
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (BeginsWithCI(CheckView(lines.at(i)), QLatin1String("DORAND"))) {
            QStringList findings;
            const int last = CheckDoRand(lines, i, findings);
            FUZZ_CHECK(last >= i && last < lines.size());
        }
    }
    return 0;
}
