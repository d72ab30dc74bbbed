/*
 * Implements the kit application object and its flock-based instance lock. The lock tries a
 * non-blocking exclusive lock to learn whether another process holds the file. It then keeps a
 * shared lock for the life of the object, with a ".gate" file serialising the test. The
 * application object becomes KitApplication and owns the XPThemeManager global unless each is
 * already set, and the destructor clears each only if it still points at its own. Pool timer
 * identifiers map slots 1 to 250 onto 0xFD01 to 0xFDFA.
 */
#include "uikit/KitApplication.h"

#include "uikit/KitAccessible.h"
#include "uikit/KitSettingsStore.h"
#include "uikit/KitTheme.h"
#include "uikit/KitTimers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TKitApplication *KitApplication = nullptr;

// ---------------------------------------------------------------------------
// TKitInstanceMutex

namespace {
int openLockFile(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    int fd;
    do {
        // O_NOFOLLOW refuses a symbolic link at the path, and O_CLOEXEC keeps the descriptor out
        // of child processes; EINTR retries the open.
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int lockFile(int fd, int operation)
{
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

QString programName()
{
    // Before a QCoreApplication exists, the name comes from resolving /proc/self/exe.
    const QString file = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                      : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(file).fileName();
}
} // namespace

TKitInstanceMutex::TKitInstanceMutex(const QString &Path)
{
    if (Path.isEmpty())
        return;
    const int fd = openLockFile(Path);
    if (fd < 0)
        return;
    // Test and take the shared lock under a gate, so that two instances
    // starting at once cannot both see themselves alone.
    const int gate = openLockFile(Path + QStringLiteral(".gate"));
    if (gate >= 0)
        lockFile(gate, LOCK_EX);
    // Nobody else holds the file when an exclusive lock can be had.
    if (lockFile(fd, LOCK_EX | LOCK_NB) != 0)
        second_ = errno == EWOULDBLOCK;
    // Never waiting: a process that holds the file exclusively must not
    // stall the start.
    if (lockFile(fd, LOCK_SH | LOCK_NB) == 0)
        fd_ = fd;
    else
        ::close(fd);
    if (gate >= 0)
        ::close(gate);
}

TKitInstanceMutex::~TKitInstanceMutex()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

QString TKitInstanceMutex::DefaultPath()
{
    const QString env = qEnvironmentVariable("PENDRAKE_KIT_INSTANCE_LOCK");
    if (!env.isEmpty())
        return env;
    // Example: program file /usr/bin/editor with XDG_RUNTIME_DIR=/run/user/1000 gives
    // /run/user/1000/EDITOR.kitlock.
    const QString name = programName().toUpper();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name + QStringLiteral(".kitlock"));
    return QStringLiteral("/tmp/%1-%2.kitlock").arg(name).arg(::getuid());
}

// ---------------------------------------------------------------------------
// TKitApplication

KIT_IMPLEMENT_CLASS(TKitApplication)

TKitApplication::TKitApplication() : mutex_(TKitInstanceMutex::DefaultPath())
{
    if (!KitApplication)
        KitApplication = this;
    // An empty name selects the default derived from the program file; LogPathPrefix already holds
    // its initial value here.
    SetLogFileName(QString());
    timerPool_ = TKitTimerPool::CreateWithInterval(this, 50);
    iniCtrl_ = std::make_unique<TKitIniCtrl>();
    // Measured only when a widget QApplication exists; otherwise the 13-pixel defaults stay.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        checkBoxWidth_ = app->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        checkBoxHeight_ = app->style()->pixelMetric(QStyle::PM_IndicatorHeight);
    }
    themeManager_ = std::make_unique<TKitXPThemeManager>();
    if (!XPThemeManager)
        XPThemeManager = themeManager_.get();
    // The kit's painted controls are readable by assistive technology.
    KitInstallAccessibility();
}

TKitApplication::~TKitApplication()
{
    Destroying();
    if (XPThemeManager == themeManager_.get())
        XPThemeManager = nullptr;
    themeManager_.reset();
    iniCtrl_.reset();
    pattern_.reset();
    delete timerPool_;
    timerPool_ = nullptr;
    if (KitApplication == this)
        KitApplication = nullptr;
}

quint16 TKitApplication::AddPoolTimer(quint16 Interval, TKitNotifyEvent Handler)
{
    for (int slot = 1; slot <= 250; ++slot) {
        // Example: with slots 1 and 2 taken, slot 3 is used and 0xFD03 returned; slot 250 gives
        // 0xFDFA.
        if (poolSlots_[size_t(slot)])
            continue;
        const quint16 ident = quint16(0xFD00 + slot);
        timerPool_->Add(ident, Interval, std::move(Handler));
        poolSlots_[size_t(slot)] = true;
        return ident;
    }
    return 0;
}

void TKitApplication::RemovePoolTimer(quint16 Ident)
{
    if (Ident <= 0xFD00)
        return;
    timerPool_->Remove(Ident);
    const int slot = Ident - 0xFD00;
    // Identifiers above 0xFDFA are still removed from the pool but have no slot to free.
    if (slot >= 1 && slot <= 250)
        poolSlots_[size_t(slot)] = false;
}

TKitTimerItem *TKitApplication::GetPoolItem(quint16 Ident) const { return timerPool_->ItemById(Ident); }

QImage KitCheckeredPattern(TKitColor Color)
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    pattern.fill(Qt::white);
    const QRgb rgb = KitColorToQColor(Color).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 1)
                pattern.setPixel(x, y, rgb);
    return pattern;
}

const QImage &TKitApplication::GetPatternBitmap(TKitColor Color)
{
    if (pattern_ && Color == patternColor_)
        return *pattern_;
    // The same bitmap, repainted: holders of the old colour keep a valid one.
    if (!pattern_)
        pattern_ = std::make_unique<QImage>();
    *pattern_ = KitCheckeredPattern(Color);
    patternColor_ = Color;
    return *pattern_;
}

bool TKitApplication::ThemesAvailable() const { return ThemeLibraryLoaded() && KitIsThemeActive(); }

void TKitApplication::SetUseXPThemes(bool Value)
{
    if (Value == useXPThemes_)
        return;
    // Switching off is always accepted.
    if (Value && !ThemesAvailable())
        return;
    useXPThemes_ = Value;
    // The flag is kept while designing or without the theme library, but the application's theme
    // properties are left untouched.
    if (IsDesigning() || !ThemeLibraryLoaded())
        return;
    KitSetThemeAppProperties(Value ? 3 : 0);
}

void TKitApplication::InitUseXPThemes() { SetUseXPThemes(ThemesAvailable()); }

void TKitApplication::SetLogFileName(const QString &Name)
{
    QString name = Name;
    if (name.isEmpty()) {
        // The program file with its extension changed.
        name = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : programName();
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        // Only a dot after the last slash is an extension: /opt/app/editor.bin gives
        // /opt/app/editor.LOG, while /opt/my.dir/editor gives /opt/my.dir/editor.LOG.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > slash)
            name.truncate(dot);
        name += QStringLiteral(".LOG");
    } else if (!QFileInfo(name).fileName().contains(QLatin1Char('.'))) {
        name += QStringLiteral(".LOG");
    }
    // Any other prefix keeps just the file name and puts it in that prefix's folder.
    if (LogPathPrefix == ppFixed)
        logFileName_ = name;
    else
        logFileName_ = GetPrefixedDir(LogPathPrefix, true) + QFileInfo(name).fileName();
}
