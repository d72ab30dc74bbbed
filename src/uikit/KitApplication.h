#pragma once
// The kit's application object.
//
// One TKitApplication exists while the program runs (the global
// KitApplication).  It owns the shared timer pool (50 ms grain), the kit's
// settings store, the kit's own instance lock, the theme switch of the
// kit's controls, a cached checkered pattern and a few measured values.
// The program itself does not use it; the kit's components do.
//
// main() creates it right after the QApplication and before any window,
// and lets it end after the last window is gone:
//
//     QApplication app(argc, argv);
//     TKitApplication kit;
//     ... windows, app.exec(), windows freed ...

#include "uikit/KitColors.h"
#include "uikit/KitComponent.h"
#include "uikit/KitGeometry.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>

class TKitIniCtrl;
class TKitTimerItem;
class TKitTimerPool;
class TKitXPThemeManager;

// A lock that tells whether another process holds the same lock file: the
// kit's counterpart of a named mutex.  Every holder keeps a shared lock on
// the file; an instance that finds another holder is a second instance.
// The file stays when the holders end.
class TKitInstanceMutex
{
public:
    // An empty path holds no lock (never a second instance).
    explicit TKitInstanceMutex(const QString &Path);
    ~TKitInstanceMutex();
    TKitInstanceMutex(const TKitInstanceMutex &) = delete;
    TKitInstanceMutex &operator=(const TKitInstanceMutex &) = delete;

    bool IsSecondInstance() const { return second_; }
    bool Held() const { return fd_ >= 0; }

    // The lock file of the kit: $PENDRAKE_KIT_INSTANCE_LOCK when set, else
    // "<PROGRAM NAME>.kitlock" in $XDG_RUNTIME_DIR, else
    // /tmp/<PROGRAM NAME>-<uid>.kitlock.  The name is the program file's
    // name in upper case.
    static QString DefaultPath();

private:
    int fd_ = -1;
    bool second_ = false;
};

class TKitApplication : public QObject, public TKitComponent
{
    Q_OBJECT
    KIT_CLASS(TKitApplication, TKitComponent)
public:
    // Becomes KitApplication unless one exists already.  The instance lock
    // is taken at TKitInstanceMutex::DefaultPath().
    TKitApplication();
    ~TKitApplication() override;

    QObject *ComponentObject() override { return this; }
    const QObject *ComponentObject() const override { return this; }

    TKitTimerPool *TimerPool() const { return timerPool_; }
    TKitIniCtrl *IniCtrl() const { return iniCtrl_.get(); }
    bool IsSecondInstance() const { return mutex_.IsSecondInstance(); }
    quint64 PerformanceFrequency() const { return 1000000000ull; }
    int CheckBoxWidth() const { return checkBoxWidth_; }
    int CheckBoxHeight() const { return checkBoxHeight_; }
    // Eight option flags; the drawing routines read the lowest one.
    quint8 Options = 0x36;

    // A pool entry with the lowest free identifier 0xFD01 to 0xFDFA; 0 when
    // all 250 are taken.  The pool's errors pass to the caller (the
    // identifier then stays free).
    quint16 AddPoolTimer(quint16 Interval, TKitNotifyEvent Handler);
    // Frees an identifier above 0xFD00; others are ignored.
    void RemovePoolTimer(quint16 Ident);
    TKitTimerItem *GetPoolItem(quint16 Ident) const;

    // An 8 x 8 pattern, white with every pixel (x, y) of odd x + y in
    // Color; cached for the last colour.  Owned by the application object.
    const QImage &GetPatternBitmap(TKitColor Color);
    TKitColor PatternColor() const { return patternColor_; }

    // Whether themed drawing is possible (never on this platform).
    bool ThemesAvailable() const;
    // The theme switch, in force only together with ThemesAvailable.
    bool UseXPThemes() const { return useXPThemes_ && ThemesAvailable(); }
    // Switching on is refused while themes are not available.
    void SetUseXPThemes(bool Value);
    void InitUseXPThemes();

    // The kit's log file.  An empty Name means the program file's name with
    // ".LOG"; a name without extension gets ".LOG"; the file name is put in
    // the folder of LogPathPrefix (ppFixed: the name as given).
    void SetLogFileName(const QString &Name);
    QString LogFileName() const { return logFileName_; }
    TKitPathPrefix LogPathPrefix = ppProgram;

private:
    TKitInstanceMutex mutex_;
    TKitTimerPool *timerPool_ = nullptr;
    std::unique_ptr<TKitIniCtrl> iniCtrl_;
    std::unique_ptr<TKitXPThemeManager> themeManager_;
    std::array<bool, 251> poolSlots_{};  // 1 to 250
    int checkBoxWidth_ = 13;
    int checkBoxHeight_ = 13;
    bool useXPThemes_ = true;
    std::unique_ptr<QImage> pattern_;
    TKitColor patternColor_ = clNone;
    QString logFileName_;
};

extern TKitApplication *KitApplication;

// An 8 x 8 pattern, white with every pixel (x, y) of odd x + y in Color.
QImage KitCheckeredPattern(TKitColor Color);
