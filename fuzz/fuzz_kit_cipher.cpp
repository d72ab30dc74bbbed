// The kit's cipher of stored settings: deciphering what it ciphered gives
// the bytes back for every key, and the key's high bits do not matter.
#include "FuzzSupport.h"

#include "uikit/KitStrings.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    quint32 key;
    std::memcpy(&key, data, 4);
    const QByteArray s = FuzzBytes(data + 4, size - 4);

    const QByteArray enc = EncryptString(s, key);
    FUZZ_CHECK(enc.size() == s.size());
    FUZZ_CHECK(DecryptString(enc, key) == s);
    FUZZ_CHECK(EncryptString(s, key ^ 0xFFFF0000u) == enc);
    // Deciphering any bytes and ciphering them again is the way back too.
    FUZZ_CHECK(EncryptString(DecryptString(s, key), key) == s);
    return 0;
}
