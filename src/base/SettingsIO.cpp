/*
 * Moves the settings record and the main window's values between a TIniFile and memory under fixed
 * section and key names. read takes each key with a default, keeping numbers inside SettingsLimits
 * by clamping or by falling back, while colours and window bounds pass unchanged. write sends
 * every key through a Sink between BeginUpdate and EndUpdate, so the file is replaced once, and
 * reports failure when any single write or the final flush failed.
 */
#include "base/SettingsIO.h"

#include "base/IniFile.h"
#include "base/Strings.h"

#include <algorithm>

namespace {
// Section names shared by read and write; the ini file compares them without regard to case.
const QString kWindow = QStringLiteral("Window");
const QString kDir = QStringLiteral("Dir");
const QString kEditor = QStringLiteral("Editor");
const QString kAnsicht = QStringLiteral("Ansicht");
const QString kAllgemein = QStringLiteral("Allgemein");
const QString kFTP = QStringLiteral("FTP");
// Default of an empty tool slot's path, used when its key is missing.
const QString kNoTool = QStringLiteral("c:\\");

// A number of the file kept inside the range of the control that edits it.
int32_t readInRange(const TIniFile &ini, const QString &sec, const QString &key, int32_t def, int32_t lo,
                    int32_t hi)
{
    // Out-of-range values snap to the nearer bound: PORT 0 reads as 1, TYPE 7 as 1. A missing or
    // non-numeric key gives def, which passes through the clamp too.
    return std::clamp(ini.ReadInteger(sec, key, def), lo, hi);
}

QString prgKey(int i, const char *suffix)
{
    // The slot index is 0-based, the key 1-based: i = 0 with "WorkDir" gives "Prg1WorkDir", i = 9
    // with "" gives "Prg10".
    return QStringLiteral("Prg%1%2").arg(i + 1).arg(QLatin1String(suffix));
}

// Writes every value, remembering whether one failed.
class Sink
{
public:
    explicit Sink(TIniFile &ini) : ini_(ini) {}
    void str(const QString &sec, const QString &key, const QString &v)
    {
        // The write stands left of && so it runs even after an earlier failure; ok_ then stays
        // false for good.
        ok_ = ini_.WriteString(sec, key, v) && ok_;
    }
    void num(const QString &sec, const QString &key, int32_t v)
    {
        ok_ = ini_.WriteInteger(sec, key, v) && ok_;
    }
    void flag(const QString &sec, const QString &key, bool v)
    {
        ok_ = ini_.WriteBool(sec, key, v) && ok_;
    }
    bool ok() const { return ok_; }

private:
    TIniFile &ini_;
    bool ok_ = true;
};

void writeAll(Sink &o, const TSettings &s, const TWindowValues &w)
{
    // Only 1 is stored as maximised, so any other State writes 0, the same mapping read applies.
    o.num(kWindow, QStringLiteral("State"), w.State == 1 ? 1 : 0);
    o.num(kWindow, QStringLiteral("Left"), w.Left);
    o.num(kWindow, QStringLiteral("Top"), w.Top);
    o.num(kWindow, QStringLiteral("Width"), w.Width);
    o.num(kWindow, QStringLiteral("Height"), w.Height);
    o.num(kWindow, QStringLiteral("Splitter1"), w.Splitter1);
    o.num(kWindow, QStringLiteral("Splitter2"), w.Splitter2);
    // Both normal and minimised page state are stored as 0 and read back as normal.
    o.num(kWindow, QStringLiteral("ChildState"), s.ChildState == TWindowState::wsMaximized ? 1 : 0);

    o.str(kDir, QStringLiteral("Mask"), w.Mask);
    o.str(kDir, QStringLiteral("Opendir"), w.Opendir);
    o.str(kDir, QStringLiteral("UODir"), s.UODir);
    // New keys go to the end of their section in write order, so a fresh file lists all ten Prg
    // keys, then all Name keys, and so on; existing keys keep their place.
    for (int i = 0; i < 10; ++i)
        o.str(kDir, prgKey(i, ""), s.Prg[size_t(i)]);
    for (int i = 0; i < 10; ++i)
        o.str(kDir, prgKey(i, "Name"), s.PrgName[size_t(i)]);
    for (int i = 0; i < 10; ++i)
        o.str(kDir, prgKey(i, "WorkDir"), s.PrgWorkDir[size_t(i)]);
    for (int i = 0; i < 10; ++i)
        o.str(kDir, prgKey(i, "Param"), s.PrgParam[size_t(i)]);

    o.str(kEditor, QStringLiteral("Fontname"), s.Fontname);
    o.num(kEditor, QStringLiteral("Fontsize"), s.Fontsize);
    o.flag(kEditor, QStringLiteral("Zeilennum"), s.Zeilennum);
    o.num(kEditor, QStringLiteral("Profil"), s.Profil);
    o.num(kEditor, QStringLiteral("Hintergrundfarbe"), s.Hintergrundfarbe);
    o.num(kEditor, QStringLiteral("Tabweite"), s.Tabweite);
    o.num(kEditor, QStringLiteral("Linecolor"), s.Linecolor);
    o.flag(kEditor, QStringLiteral("Linestate"), s.Linestate);
    o.num(kEditor, QStringLiteral("Textfarbe"), s.Textfarbe);
    o.flag(kEditor, QStringLiteral("Backup"), s.Backup);
    o.flag(kEditor, QStringLiteral("Close"), s.Close);
    o.flag(kEditor, QStringLiteral("Autosave"), s.Autosave);
    o.str(kEditor, QStringLiteral("ShortkeyAC"), s.ShortkeyAC);
    o.str(kEditor, QStringLiteral("ShortkeyAIO"), s.ShortkeyAIO);
    o.num(kEditor, QStringLiteral("Cursor"), s.Cursor);

    o.flag(kAnsicht, QStringLiteral("Baum"), w.Baum);
    o.flag(kAnsicht, QStringLiteral("Objins"), s.Objins);
    o.flag(kAllgemein, QStringLiteral("Info"), s.Info);

    o.str(kFTP, QStringLiteral("HOST"), s.FTP.Host);
    o.str(kFTP, QStringLiteral("USER"), s.FTP.User);
    o.str(kFTP, QStringLiteral("PASS"), s.FTP.Pass);
    o.num(kFTP, QStringLiteral("PORT"), s.FTP.Port);
    o.flag(kFTP, QStringLiteral("AUTOCLOSE"), s.FTP.AutoClose);
    o.flag(kFTP, QStringLiteral("SHOWLOG"), s.FTP.ShowLog);
    o.num(kFTP, QStringLiteral("TYPE"), s.FTP.TransferType);
    o.str(kFTP, QStringLiteral("OPENDIR"), s.FTP.OpenDir);
}
} // namespace

QString SettingsIO::DefaultHost() { return QStringLiteral("localhost"); }

// Anonymous logins give an e-mail address as password.
QString SettingsIO::DefaultPass() { return QStringLiteral("user@host.com"); }

void SettingsIO::read(TSettings &s, TWindowValues &w, bool firstRun, const QString &firstRunUODir) const
{
    // Bound const, so only the reading members of TIniFile are reachable here.
    const TIniFile &ini = ini_;

    // The incoming values serve as defaults, so a missing key keeps the value w came in with.
    w.Left = ini.ReadInteger(kWindow, QStringLiteral("Left"), w.Left);
    w.Top = ini.ReadInteger(kWindow, QStringLiteral("Top"), w.Top);
    w.Width = ini.ReadInteger(kWindow, QStringLiteral("Width"), w.Width);
    w.Height = ini.ReadInteger(kWindow, QStringLiteral("Height"), w.Height);
    w.Splitter1 = ini.ReadInteger(kWindow, QStringLiteral("Splitter1"), w.Splitter1);
    w.Splitter2 = ini.ReadInteger(kWindow, QStringLiteral("Splitter2"), w.Splitter2);
    w.State = ini.ReadInteger(kWindow, QStringLiteral("State"), 0) == 1 ? 1 : 0;
    s.ChildState = ini.ReadInteger(kWindow, QStringLiteral("ChildState"), 0) == 1
                       ? TWindowState::wsMaximized
                       : TWindowState::wsNormal;

    // Unlike the bounds above, these defaults are literals and ignore w's incoming Opendir and
    // Mask.
    w.Opendir = ini.ReadString(kDir, QStringLiteral("Opendir"), QStringLiteral("c:"));
    w.Mask = ini.ReadString(kDir, QStringLiteral("Mask"), QStringLiteral("*.scp;*.txt"));

    // On the first run the file's UODir is not consulted at all.
    s.UODir = firstRun ? firstRunUODir : ini.ReadString(kDir, QStringLiteral("UODir"), QStringLiteral("c:\\"));

    for (int i = 0; i < 10; ++i)
        s.Prg[size_t(i)] = ini.ReadString(kDir, prgKey(i, ""), kNoTool);
    for (int i = 0; i < 10; ++i)
        s.PrgName[size_t(i)] = ini.ReadString(kDir, prgKey(i, "Name"), QStringLiteral("Kein Name"));
    for (int i = 0; i < 10; ++i)
        s.PrgWorkDir[size_t(i)] = ini.ReadString(kDir, prgKey(i, "WorkDir"), QString());
    for (int i = 0; i < 10; ++i)
        s.PrgParam[size_t(i)] = ini.ReadString(kDir, prgKey(i, "Param"), QString());

    s.Fontname = ini.ReadString(kEditor, QStringLiteral("Fontname"), QStringLiteral("Courier New"));
    // Numbers stay inside what their controls allow (colours are any 32-bit
    // value).  A font size of 0 or less names no size: the default one.
    using namespace SettingsLimits;
    s.Fontsize = ini.ReadInteger(kEditor, QStringLiteral("Fontsize"), 10);
    // So 600 reads as 512 and -3 as 10.
    s.Fontsize = s.Fontsize < FontsizeMin ? 10 : std::min(s.Fontsize, FontsizeMax);
    // Any other caret shape shows as the vertical line: read it as that.
    s.Cursor = ini.ReadInteger(kEditor, QStringLiteral("Cursor"), 3);
    // For example 7 or -1 becomes 3.
    if (s.Cursor < CursorMin || s.Cursor > CursorMax)
        s.Cursor = CursorMax;
    s.Zeilennum = ini.ReadBool(kEditor, QStringLiteral("Zeilennum"), false);
    // -1 stays a valid value here, meaning no profile; -5 reads as -1.
    s.Profil = readInRange(ini, kEditor, QStringLiteral("Profil"), 0, ProfilNone, ProfilMax);
    s.Hintergrundfarbe = ini.ReadInteger(kEditor, QStringLiteral("Hintergrundfarbe"), 16777215);
    s.Tabweite = readInRange(ini, kEditor, QStringLiteral("Tabweite"), 4, TabweiteMin, TabweiteMax);
    s.Linecolor = ini.ReadInteger(kEditor, QStringLiteral("Linecolor"), 65535);
    s.Linestate = ini.ReadBool(kEditor, QStringLiteral("Linestate"), true);
    s.Textfarbe = ini.ReadInteger(kEditor, QStringLiteral("Textfarbe"), 0);
    s.Backup = ini.ReadBool(kEditor, QStringLiteral("Backup"), false);
    s.Close = ini.ReadBool(kEditor, QStringLiteral("Close"), true);
    s.Autosave = ini.ReadBool(kEditor, QStringLiteral("Autosave"), false);
    s.ShortkeyAC = ini.ReadString(kEditor, QStringLiteral("ShortkeyAC"), QStringLiteral("Umsch+Leerzeichen"));
    s.ShortkeyAIO = ini.ReadString(kEditor, QStringLiteral("ShortkeyAIO"), QStringLiteral("Strg+Y"));

    w.Baum = ini.ReadBool(kAnsicht, QStringLiteral("Baum"), true);
    s.Objins = ini.ReadBool(kAnsicht, QStringLiteral("Objins"), true);
    s.NOPM = ini.ReadBool(kAnsicht, QStringLiteral("NOPM"), false);

    s.Info = ini.ReadBool(kAllgemein, QStringLiteral("Info"), false);

    s.FTP.Host = ini.ReadString(kFTP, QStringLiteral("HOST"), DefaultHost());
    s.FTP.User = ini.ReadString(kFTP, QStringLiteral("USER"), QStringLiteral("anonymous"));
    s.FTP.Pass = ini.ReadString(kFTP, QStringLiteral("PASS"), DefaultPass());
    // Default 21; 0 reads as 1 and 70000 as 65535.
    s.FTP.Port = readInRange(ini, kFTP, QStringLiteral("PORT"), 21, SettingsLimits::PortMin, SettingsLimits::PortMax);
    s.FTP.AutoClose = ini.ReadBool(kFTP, QStringLiteral("AUTOCLOSE"), false);
    s.FTP.ShowLog = ini.ReadBool(kFTP, QStringLiteral("SHOWLOG"), true);
    // Anything but 0 or 1 snaps to the nearer: -2 reads as 0, 5 as 1.
    s.FTP.TransferType = readInRange(ini, kFTP, QStringLiteral("TYPE"), 0, SettingsLimits::TransferTypeMin,
                                     SettingsLimits::TransferTypeMax);
    s.FTP.OpenDir = ini.ReadString(kFTP, QStringLiteral("OPENDIR"), QStringLiteral("/"));
}

// Reports failure either way: a failed key leaves the others attempted, and EndUpdate's result is
// kept apart so a failed flush shows even when every pending write succeeded.
bool SettingsIO::write(const TSettings &s, const TWindowValues &w)
{
    // Key by key into the existing file, put to disk in one go.
    ini_.BeginUpdate();
    Sink sink(ini_);
    writeAll(sink, s, w);
    // EndUpdate runs only after all keys are staged, so the file is renamed into place once.
    const bool flushed = ini_.EndUpdate();
    return sink.ok() && flushed;
}
