// "Syntax.dat": the rule tree built from any lines, then the lexer's
// tables built from it and used to colour the same lines (and a script)
// in both document encodings.
#include "FuzzSupport.h"

#include "base/TextCodec.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"

#include <vector>

namespace {
const char *const kScript =
    "[ITEMDEF 0x0eed]\r\nON=@DClick\r\nIF (<SRC.BODY> == 0x190) // Kommentar\r\n"
    "  SRC.SYSMESSAGE \"Hallo <NAME>\"\r\nENDIF\r\n[EOF]\r\n";

void colour(const TSynCompiledRules &rules, const QByteArray &text, int styleCount)
{
    int state = -1;
    for (const QByteArray &line : text.split('\n')) {
        std::vector<uint8_t> styles(size_t(line.size()));
        state = SynTokenizeLine(rules, line.constData(), int(line.size()), state, styles.data());
        FUZZ_CHECK(state >= -1 && state < int(rules.ranges.size()));
        for (uint8_t s : styles)
            FUZZ_CHECK(s < styleCount);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QStringList lines = TextCodec::decodeLines(bytes);

    auto root = std::make_unique<TSynRange>();
    TSynInfo info;
    QStringList messages;
    int calls = 0;
    ParseSyntaxLines(lines, *root, info, messages, 0xFFFFFF, [&](int i, int count) {
        FUZZ_CHECK(i >= 0 && i < count && count == lines.size());
        ++calls;
    });
    FUZZ_CHECK(calls <= lines.size());

    TSynUniSyn syn;
    syn.SetRules(std::move(root));
    const int styleCount = SynStyleCount(syn.SymbolGroupCount(), syn.RangeCount());
    FUZZ_CHECK(styleCount >= 1 && styleCount <= 256);
    for (bool utf8 : {true, false}) {
        const TSynCompiledRules &rules = syn.Compiled(utf8);
        colour(rules, bytes, styleCount);
        colour(rules, QByteArray(kScript), styleCount);
    }
    // The colour profiles restyle groups and ranges by index.
    for (int i = -1; i <= syn.SymbolGroupCount(); ++i)
        syn.SetKeywordStyle(i, 0x123456, NoColor, fsBold);
    for (int i = -1; i <= syn.RangeCount(); ++i)
        syn.SetRangeStyle(i, 0x654321, NoColor, fsItalic);
    return 0;
}
