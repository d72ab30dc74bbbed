/*
 * Holds where settings would be kept (an INI file or a registry key, common or per user) and how
 * stored strings are ciphered, declared as properties with their defaults. The setters keep three
 * couplings: NetUser fills User, Target derives EffectiveTarget, and AlphaCounter caps MaxEntries
 * at 26. EncodeString and DecodeString pick the cipher by CryptMode, and icmCustom hands the bytes
 * to a caller's handler.
 */
#include "uikit/KitSettingsStore.h"

#include "uikit/KitStrings.h"
#include "uikit/KitSystemInfo.h"

#include <QFileInfo>

KIT_IMPLEMENT_CLASS(TKitIniCtrl)

void TKitIniCtrl::DeclareProperties(TKitClassBuilder<TKitIniCtrl> &c)
{
    using T = TKitIniCtrl;
    // The defaults declared here match the field initialisers in the header, so a changed default
    // belongs in both places.
    c.Boolean("Common", &T::Common, &T::SetCommon).Default(true);
    c.Boolean("NetUser", &T::NetUser, &T::SetNetUser).Default(false);
    c.String("User", &T::User, &T::SetUser);
    c.String("IniFile", &T::IniFile, &T::SetIniFile);
    c.Enum("IniPrefix", &T::IniPrefix, &T::SetIniPrefix, {"ppWindows", "ppSystem", "ppProgram", "ppFixed"})
        .Default(ppWindows);
    c.Enum("RegRoot", &T::RegRoot, &T::SetRegRoot,
           {"rpClassesRoot", "rpCurrentUser", "rpLocalMachine", "rpUsers", "rpCurrentConfig", "rpDynData"})
        .Default(rpCurrentUser);
    c.String("RegPath", &T::RegPath, &T::SetRegPath);
    c.Enum("Target", &T::Target, &T::SetTarget, {"itIniFile", "itRegistry", "itAuto"}).Default(itAuto);
    c.Integer("MaxEntries", &T::MaxEntries, &T::SetMaxEntries).Default(16);
    c.Boolean("AlphaCounter", &T::AlphaCounter, &T::SetAlphaCounter).Default(false);
    c.Boolean("Encoded", &T::Encoded, &T::SetEncoded).Default(false);
    c.Integer("EncKey", &T::EncKey, &T::SetEncKey).Default(28461);
    c.Enum("CryptMode", &T::CryptMode, &T::SetCryptMode, {"icmKey", "icmTextKey", "icmCustom"}).Default(icmKey);
}

TKitIniCtrl::TKitIniCtrl(QObject *Owner) : TKitCustomComponent(Owner) {}

void TKitIniCtrl::SetNetUser(bool Value)
{
    if (netUser_ == Value)
        return;
    netUser_ = Value;
    // Only switching on reads the name; switching off keeps whatever User already holds.
    if (Value)
        user_ = GetUserName();
}

void TKitIniCtrl::SetIniFile(const QString &Value)
{
    // The extension is what follows the last dot of the file name.
    const QString name = QFileInfo(Value).fileName();
    // "app" becomes "app.INI"; "dir.v2/app" becomes "dir.v2/app.INI", because only the file name
    // is checked for a dot; "app.cfg" stays as it is, and an empty name stays empty.
    if (!Value.isEmpty() && !name.contains(QLatin1Char('.')))
        iniFile_ = Value + QStringLiteral(".INI");
    else
        iniFile_ = Value;
}

void TKitIniCtrl::SetTarget(TKitIniTarget Value)
{
    if (target_ == Value)
        return;
    target_ = Value;
    // Only itAuto is mapped, while itIniFile and itRegistry pass through. Setting the same target
    // again returns early and leaves EffectiveTarget as it was.
    effectiveTarget_ = Value == itAuto ? itRegistry : Value;
}

void TKitIniCtrl::SetMaxEntries(quint8 Value)
{
    if (maxEntries_ == Value)
        return;
    // With AlphaCounter on, 30 is refused and MaxEntries keeps its old value, while 26 or less is
    // taken.
    if (alphaCounter_ && Value > 26)
        return;
    maxEntries_ = Value;
}

void TKitIniCtrl::SetAlphaCounter(bool Value)
{
    if (alphaCounter_ == Value)
        return;
    alphaCounter_ = Value;
    // Order matters: turning AlphaCounter on after setting 40 cuts it to 26, but setting 40 after
    // turning it on is refused.
    if (Value && maxEntries_ > 26)
        maxEntries_ = 26;
}

namespace {
void runCryptEvent(const TKitIniCryptEvent &event, TKitIniCtrl *sender, QByteArray &data)
{
    if (!event)
        return;
    const TKitIniCryptEvent handler = event;  // the handler may replace itself
    handler(sender, data);
}
} // namespace

QString TKitIniCtrl::GetUserName() const { return GetInfoText(itUser, 1, QString()); }

void TKitIniCtrl::EncodeString(const QByteArray &Value, QByteArray &Result)
{
    // Result starts as Value, so icmCustom with no handler, or a mode outside the three, returns
    // the input unchanged.
    Result = Value;
    switch (cryptMode_) {
    case icmKey:
        Result = EncryptString(Value, encKey_);
        break;
    case icmTextKey:
        // This ciphers first and armours second, and DecodeString takes the armour off before
        // undoing the cipher.
        Result = ArmourEncode(EncryptString(Value, encKey_));
        break;
    case icmCustom:
        runCryptEvent(OnEncodeString, this, Result);
        break;
    }
}

void TKitIniCtrl::DecodeString(const QByteArray &Value, QByteArray &Result)
{
    Result = Value;
    switch (cryptMode_) {
    case icmKey:
        Result = DecryptString(Value, encKey_);
        break;
    case icmTextKey:
        Result = DecryptString(ArmourDecode(Value), encKey_);
        break;
    case icmCustom:
        runCryptEvent(OnDecodeString, this, Result);
        break;
    }
}
