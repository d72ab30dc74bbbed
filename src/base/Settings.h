#pragma once
// All options of the program: the record read from "Pendrake.ini" when the
// main window is created and written back when it closes.  The running
// program keeps it in its TSettingsStore (base/SettingsStore.h).

#include <QString>
#include <array>
#include <cstdint>

struct TPendrake_FTP {
    QString Host;             // HOST
    QString User;             // USER
    QString Pass;             // PASS
    int32_t Port = 0;         // PORT
    bool AutoClose = false;   // AUTOCLOSE
    bool ShowLog = false;     // SHOWLOG
    int32_t TransferType = 0; // TYPE: 0 binary, 1 text
    QString OpenDir;          // OPENDIR
};

// Window state given to new pages.
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// Colours are 32-bit values with red in the low byte, then green, then blue.
using TColor = int32_t;

// What the preferences dialog edits ("Einstellungen"): the editor's font,
// caret, colours and switches, the completion shortcuts, the game folder
// and the ten tool slots.  Compared as a whole, so that applying a record
// that equals the one in force announces nothing.
struct TPrefsSettings {
    QString Fontname;
    int32_t Fontsize = 0;
    int32_t Cursor = 0;        // caret shape 0..3
    bool Zeilennum = false;
    int32_t Profil = 0;        // -1: no profile
    TColor Hintergrundfarbe = 0;
    int32_t Tabweite = 0;
    TColor Linecolor = 0;
    bool Linestate = false;
    TColor Textfarbe = 0;
    bool Objins = false;
    bool Backup = false;
    bool Close = false;
    bool Autosave = false;
    QString ShortkeyAC;
    QString ShortkeyAIO;
    QString UODir;
    std::array<QString, 10> Prg;        // tool slot 1..10 at index 0..9
    std::array<QString, 10> PrgName;
    std::array<QString, 10> PrgWorkDir;
    std::array<QString, 10> PrgParam;

    bool operator==(const TPrefsSettings &) const = default;
};

// The values the program keeps for itself while it runs: the FTP dialog's
// last login, the window state given to new pages, the accepted start-up
// notice, NOPM and whether the art control is there.  Each changes where it
// happens, through its own setter of the store and without a signal: no
// reader follows them while they change, each reads them when it needs
// them.
struct TSessionSettings {
    TPendrake_FTP FTP;
    bool Info = false;
    TWindowState ChildState = TWindowState::wsNormal;
    bool NOPM = false;
    bool ArtControlPresent = false;     // not stored
};

// The whole record as "Pendrake.ini" keeps it.
struct TSettings : TPrefsSettings, TSessionSettings {
};

// The ranges the numbers of the record may take: those of the controls that
// edit them, or a sane bound where no control does.  The reader of
// "Pendrake.ini" keeps every number inside them, so that a hand-edited file
// can neither hang the editor (a tab of two billion blanks) nor confuse it.
namespace SettingsLimits {
constexpr int32_t TabweiteMin = 1;      // the tab-width spin box
constexpr int32_t TabweiteMax = 50;
constexpr int32_t FontsizeMin = 1;      // points; no window shows a line
constexpr int32_t FontsizeMax = 512;    // of script in a larger font
constexpr int32_t CursorMin = 0;        // the caret-shape list
constexpr int32_t CursorMax = 3;
constexpr int32_t ProfilNone = -1;      // no colour profile
constexpr int32_t ProfilMax = 999999999;  // the highest number a profile file may carry
constexpr int32_t PortMin = 1;          // TCP ports
constexpr int32_t PortMax = 65535;
constexpr int32_t TransferTypeMin = 0;  // binary
constexpr int32_t TransferTypeMax = 1;  // text
} // namespace SettingsLimits
