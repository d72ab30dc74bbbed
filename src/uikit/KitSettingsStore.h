#pragma once
// The kit's settings store: where and how the kit would keep settings (an
// INI file or a registry key, per user or common) and the cipher of stored
// strings.  The kit's application object owns one with all defaults; the
// program reads and writes no settings through it.

#include "uikit/KitComponent.h"
#include "uikit/KitGeometry.h"

#include <QByteArray>
#include <functional>

enum TKitRegRootKey : quint8 { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };
enum TKitIniTarget : quint8 { itIniFile, itRegistry, itAuto };
enum TKitIniCryptMode : quint8 { icmKey, icmTextKey, icmCustom };

class TKitIniCtrl;
// Changes Data in place (a custom cipher).
using TKitIniCryptEvent = std::function<void(TKitIniCtrl *Sender, QByteArray &Data)>;

class TKitIniCtrl : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitIniCtrl, TKitCustomComponent)
public:
    explicit TKitIniCtrl(QObject *Owner = nullptr);

    static void DeclareProperties(TKitClassBuilder<TKitIniCtrl> &c);

    bool Common() const { return common_; }
    void SetCommon(bool Value) { common_ = Value; }
    bool NetUser() const { return netUser_; }
    // Switching it on takes the logged-on user's name into User.
    void SetNetUser(bool Value);
    QString User() const { return user_; }
    void SetUser(const QString &Value) { user_ = Value; }
    QString IniFile() const { return iniFile_; }
    // A name without extension gets ".INI".
    void SetIniFile(const QString &Value);
    TKitPathPrefix IniPrefix() const { return iniPrefix_; }
    void SetIniPrefix(TKitPathPrefix Value) { iniPrefix_ = Value; }
    TKitRegRootKey RegRoot() const { return regRoot_; }
    void SetRegRoot(TKitRegRootKey Value) { regRoot_ = Value; }
    QString RegPath() const { return regPath_; }
    void SetRegPath(const QString &Value) { regPath_ = Value; }
    TKitIniTarget Target() const { return target_; }
    // itAuto makes the registry the effective target.
    void SetTarget(TKitIniTarget Value);
    TKitIniTarget EffectiveTarget() const { return effectiveTarget_; }
    quint8 MaxEntries() const { return maxEntries_; }
    // While AlphaCounter is set, a value above 26 is refused.
    void SetMaxEntries(quint8 Value);
    bool AlphaCounter() const { return alphaCounter_; }
    // Switching it on cuts MaxEntries to 26.
    void SetAlphaCounter(bool Value);
    bool Encoded() const { return encoded_; }
    void SetEncoded(bool Value) { encoded_ = Value; }
    quint16 EncKey() const { return encKey_; }
    void SetEncKey(quint16 Value) { encKey_ = Value; }
    TKitIniCryptMode CryptMode() const { return cryptMode_; }
    void SetCryptMode(TKitIniCryptMode Value) { cryptMode_ = Value; }

    TKitIniCryptEvent OnEncodeString;
    TKitIniCryptEvent OnDecodeString;

    // The logged-on user's name ("(Unbekannt)" when it cannot be read).
    virtual QString GetUserName() const;
    // icmKey: the cipher's output; icmTextKey: the cipher's output armoured
    // (printable); icmCustom: OnEncodeString, or Value unchanged.
    virtual void EncodeString(const QByteArray &Value, QByteArray &Result);
    // The reverse of EncodeString.
    virtual void DecodeString(const QByteArray &Value, QByteArray &Result);

private:
    bool common_ = true;
    bool netUser_ = false;
    QString user_;
    QString iniFile_;
    TKitPathPrefix iniPrefix_ = ppWindows;
    TKitRegRootKey regRoot_ = rpCurrentUser;
    QString regPath_;
    TKitIniTarget target_ = itAuto;
    TKitIniTarget effectiveTarget_ = itRegistry;
    quint8 maxEntries_ = 16;
    bool alphaCounter_ = false;
    bool encoded_ = false;
    quint16 encKey_ = 28461;
    TKitIniCryptMode cryptMode_ = icmKey;
};
