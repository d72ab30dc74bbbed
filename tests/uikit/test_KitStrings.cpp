#include "uikit/KitErrors.h"
#include "uikit/KitStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(KitStrings, BlankTest)
{
    const struct {
        QByteArray text;
        bool blank;
    } cases[] = {
        {"", true}, {"   ", true}, {" a", false}, {"\t", false}, {" \t ", false}, {"x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsBlankString(c.text), c.blank) << c.text.toStdString();
}

TEST(KitStrings, TrailingBackslash)
{
    const struct {
        QByteArray text, appended, stripped;
    } cases[] = {
        {"C:\\Temp", "C:\\Temp\\", "C:\\Temp"},
        {"C:\\Temp\\", "C:\\Temp\\", "C:\\Temp"},
        {"C:\\Temp\\\\", "C:\\Temp\\\\", "C:\\Temp\\"},  // only one goes
        {"", "\\", ""},
        {"  ", "  \\", "  "},
        {"\\", "\\", ""},  // a backslash is not blank
        {"dir/", "dir/\\", "dir/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppendBackslash(c.text), c.appended) << c.text.toStdString();
        EXPECT_EQ(StripBackslash(c.text), c.stripped) << c.text.toStdString();
    }
}

// Worked by hand from the key schedule: the key byte is bits 8 to 15 of k,
// and k := (k + cipher byte) * 10473 + 37341 after every byte.
//   "AB", key 0x1234: 'A' ^ 0x12 = 0x53; k = (0x1234 + 0x53) * 10473 + 37341
//   = 49710780, whose bits 8..15 are 0x86; 'B' ^ 0x86 = 0xC4.
//   {0x00, 0xFF}, key 0: 0x00 ^ 0 = 0x00; k = 37341 = 0x91DD; 0xFF ^ 0x91 = 0x6E.
TEST(KitStrings, CipherVectors)
{
    const struct {
        QByteArray plain;
        quint32 key;
        QByteArray cipher;
    } cases[] = {
        {"A", 0x1234, QByteArray::fromHex("53")},
        {"AB", 0x1234, QByteArray::fromHex("53c4")},
        {QByteArray::fromHex("00ff"), 0, QByteArray::fromHex("006e")},
        {"abc", 0xFFFF, QByteArray::fromHex("9ecaa1")},
        {"Pendrake", 28461, QByteArray::fromHex("3fbea1484f02f27e")},
        {"", 28461, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncryptString(c.plain, c.key).toHex(), c.cipher.toHex()) << c.plain.toStdString();
        EXPECT_EQ(DecryptString(c.cipher, c.key), c.plain) << c.plain.toStdString();
    }
}

TEST(KitStrings, CipherRoundTripOverAllBytesAndOnlyLow16KeyBits)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    all += all;  // the key keeps changing across the second pass
    for (quint32 key : {0u, 1u, 28461u, 0xFFFFu, 0xDEADBEEFu}) {
        const QByteArray enc = EncryptString(all, key);
        EXPECT_EQ(enc.size(), all.size());
        EXPECT_NE(enc, all);
        EXPECT_EQ(DecryptString(enc, key), all) << key;
        // Key bits above 15 never reach the key byte.
        EXPECT_EQ(EncryptString(all, key ^ 0xABCD0000u), enc) << key;
    }
    EXPECT_NE(EncryptString(all, 1), EncryptString(all, 2));
}

// Worked by hand: "abc" = 0x616263; its four 6-bit parts 24, 22, 9, 35 plus
// 48 are "HF9S".  "d" padded with two spaces = 0x642020 gives 25, 2, 0, 32,
// "I20P".  The empty text encodes the bytes 32, 32, 0: 8, 2, 0, 0, "8200".
TEST(KitStrings, ArmourVectors)
{
    const struct {
        QByteArray plain, armour;
    } cases[] = {
        {"abc", "3:HF9S"},
        {"abcd", "4:HF9SI20P"},
        {"", "0:8200"},
        {"A", "1:@B0P"},
        {QByteArray::fromHex("ffffff"), "3:oooo"},
        {QByteArray(1, '\0'), "1:020P"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ArmourEncode(c.plain), c.armour) << c.plain.toHex().toStdString();
        EXPECT_EQ(ArmourDecode(c.armour), c.plain) << c.armour.toStdString();
    }
}

TEST(KitStrings, ArmourIsPrintableAndRoundTrips)
{
    for (int len = 0; len < 40; ++len) {
        QByteArray s;
        for (int i = 0; i < len; ++i)
            s.append(char((i * 37 + len * 11) & 0xFF));
        const QByteArray a = ArmourEncode(s);
        const qsizetype colon = a.indexOf(':');
        ASSERT_GT(colon, 0);
        EXPECT_EQ(a.left(colon), QByteArray::number(len));
        EXPECT_EQ((a.size() - colon - 1) % 4, 0);
        for (qsizetype i = colon + 1; i < a.size(); ++i) {
            EXPECT_GE(a[i], '0');
            EXPECT_LE(a[i], 'o');
        }
        EXPECT_EQ(ArmourDecode(a), s) << len;
    }
}

TEST(KitStrings, ArmourDecodeRejectsABadLengthPrefix)
{
    const struct {
        QByteArray text;
        const char *message;
    } cases[] = {
        {"HF9S", "'' ist kein gültiger Integerwert"},
        {":HF9S", "'' ist kein gültiger Integerwert"},
        {"x3:HF9S", "'x3' ist kein gültiger Integerwert"},
        {"3 :HF9S", "'3 ' ist kein gültiger Integerwert"},
        {"99999999999:HF9S", "'99999999999' ist kein gültiger Integerwert"},
    };
    for (const auto &c : cases) {
        try {
            ArmourDecode(c.text);
            ADD_FAILURE() << c.text.toStdString();
        } catch (const EKitConvertError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(KitStrings, ArmourDecodeOfAShortBodyReadsNothingPastTheText)
{
    // Missing characters count as the digit "0".
    EXPECT_EQ(ArmourDecode("3:HF9"), QByteArray("ab@"));
    EXPECT_EQ(ArmourDecode("2:"), QByteArray(2, '\0'));
    EXPECT_EQ(ArmourDecode("5:HF9S"), QByteArray("abc"));  // a longer prefix takes what there is
}

} // namespace
