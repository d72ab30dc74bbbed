// The kit's text armour: any armoured text read back, and armouring then
// unarmouring gives the bytes back.
#include "FuzzSupport.h"

#include "uikit/KitErrors.h"
#include "uikit/KitStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray s = FuzzBytes(data, size);

    const QByteArray armoured = ArmourEncode(s);
    for (char c : armoured.mid(armoured.indexOf(':') + 1))
        FUZZ_CHECK(c >= '0' && c <= 'o');
    FUZZ_CHECK(ArmourDecode(armoured) == s);

    // The input as an armoured text of its own.
    try {
        const QByteArray decoded = ArmourDecode(s);
        const qsizetype colon = s.indexOf(':');
        FUZZ_CHECK(colon >= 0);
        // Never more than the body holds.
        FUZZ_CHECK(decoded.size() <= ((s.size() - colon - 1) / 4 + 1) * 3);
    } catch (const EKitConvertError &) {
    }
    return 0;
}
