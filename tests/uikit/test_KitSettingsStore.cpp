/*
 * Tests the settings-store control TKitIniCtrl: its defaults, how the target, the entry count, the
 * file name and the user are adjusted, and that string encoding round-trips in each cipher mode,
 * custom handlers included. It also checks that changed properties are written to component text
 * and read back. Each test builds its own control, so no state passes between tests.
 */
#include "uikit/KitSettingsStore.h"
#include "uikit/KitStrings.h"
#include "uikit/KitStreaming.h"
#include "uikit/KitSystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(KitSettingsStore, Defaults)
{
    TKitIniCtrl c;
    EXPECT_TRUE(c.Common());
    EXPECT_EQ(c.IniPrefix(), ppWindows);
    EXPECT_EQ(c.RegRoot(), rpCurrentUser);
    EXPECT_EQ(c.Target(), itAuto);
    // With Target left at itAuto, the effective target resolves to the registry.
    EXPECT_EQ(c.EffectiveTarget(), itRegistry);
    EXPECT_EQ(c.MaxEntries(), 16);
    EXPECT_EQ(c.EncKey(), 28461);
    EXPECT_EQ(c.CryptMode(), icmKey);
    // A control that still has all its defaults writes no properties at all.
    EXPECT_TRUE(KitWriteProperties(&c).empty());
}

TEST(KitSettingsStore, TargetAndEntryRules)
{
    TKitIniCtrl c;
    c.SetTarget(itIniFile);
    EXPECT_EQ(c.EffectiveTarget(), itIniFile);
    c.SetTarget(itAuto);
    EXPECT_EQ(c.EffectiveTarget(), itRegistry);

    // Set to 30 first: switching the alpha counter on afterwards still clamps it to 26, so the cap
    // holds in either order.
    c.SetMaxEntries(30);
    c.SetAlphaCounter(true);
    EXPECT_EQ(c.MaxEntries(), 26);
    c.SetMaxEntries(27);
    EXPECT_EQ(c.MaxEntries(), 26);
    c.SetMaxEntries(20);
    EXPECT_EQ(c.MaxEntries(), 20);
    c.SetAlphaCounter(false);
    // With the alpha counter off, no cap of 26 applies and 200 is kept.
    c.SetMaxEntries(200);
    EXPECT_EQ(c.MaxEntries(), 200);

    const struct {
        const char *in, *out;
    } files[] = {{"settings", "settings.INI"}, {"settings.cfg", "settings.cfg"}, {"/a.b/settings", "/a.b/settings.INI"}};
    for (const auto &f : files) {
        c.SetIniFile(QString::fromUtf8(f.in));
        EXPECT_EQ(c.IniFile(), QString::fromUtf8(f.out));
    }

    c.SetNetUser(true);
    EXPECT_EQ(c.User(), GetInfoText(itUser, 1, QString()));
}

TEST(KitSettingsStore, EncodedStringsComeBack)
{
    // All 256 byte values, zero included, must survive each mode's round trip.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    for (TKitIniCryptMode mode : {icmKey, icmTextKey}) {
        TKitIniCtrl c;
        c.SetCryptMode(mode);
        for (const QByteArray &s : {QByteArray(), QByteArray("Pendrake"), all}) {
            QByteArray enc, dec;
            c.EncodeString(s, enc);
            c.DecodeString(enc, dec);
            EXPECT_EQ(dec, s) << int(mode);
            // An empty input may encode to itself; any non-empty input must come out changed.
            if (!s.isEmpty()) {
                EXPECT_NE(enc, s);
            }
        }
    }
    TKitIniCtrl c;
    c.SetCryptMode(icmTextKey);
    QByteArray enc;
    c.EncodeString("abc", enc);
    // The text mode is the key cipher's output passed through ArmourEncode, using the default key.
    EXPECT_EQ(enc, ArmourEncode(EncryptString("abc", 28461)));
    c.SetCryptMode(icmKey);
    c.EncodeString("abc", enc);
    EXPECT_EQ(enc, EncryptString("abc", 28461));
}

TEST(KitSettingsStore, CustomCipher)
{
    TKitIniCtrl c;
    c.SetCryptMode(icmCustom);
    QByteArray out;
    c.EncodeString("plain", out);
    // In custom mode with no handlers set, data passes through unchanged both ways.
    EXPECT_EQ(out, QByteArray("plain"));
    c.DecodeString("plain", out);
    EXPECT_EQ(out, QByteArray("plain"));
    c.OnEncodeString = [&](TKitIniCtrl *sender, QByteArray &data) {
        EXPECT_EQ(sender, &c);
        data = data.toUpper();
    };
    c.OnDecodeString = [](TKitIniCtrl *, QByteArray &data) { data = data.toLower(); };
    c.EncodeString("plain", out);
    EXPECT_EQ(out, QByteArray("PLAIN"));
    // The same array serves as input and output, so in-place decoding must work.
    c.DecodeString(out, out);
    EXPECT_EQ(out, QByteArray("plain"));
}

TEST(KitSettingsStore, ChangedValuesAreStored)
{
    TKitIniCtrl c;
    c.SetName(QStringLiteral("Ini"));
    c.SetIniFile(QStringLiteral("kit"));
    c.SetIniPrefix(ppProgram);
    c.SetTarget(itIniFile);
    c.SetEncKey(7);
    c.SetCryptMode(icmTextKey);
    c.SetCommon(false);
    // Only the changed properties appear, each on its own CRLF-ended line. IniFile is stored with
    // its ".INI" already added.
    const QString text = KitWriteComponentText(&c);
    EXPECT_EQ(text, QStringLiteral("object Ini: TKitIniCtrl\r\n  Common = False\r\n  IniFile = 'kit.INI'\r\n"
                                   "  IniPrefix = ppProgram\r\n  Target = itIniFile\r\n  EncKey = 7\r\n"
                                   "  CryptMode = icmTextKey\r\nend\r\n"));
    TKitIniCtrl d;
    KitReadComponentText(text, &d);
    EXPECT_EQ(d.IniFile(), QStringLiteral("kit.INI"));
    EXPECT_EQ(d.EffectiveTarget(), itIniFile);
    EXPECT_EQ(d.EncKey(), 7);
    // Writing the read-back copy gives identical text, so reading and writing undo each other.
    EXPECT_EQ(KitWriteComponentText(&d), text);
}

} // namespace
