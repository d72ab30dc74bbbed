/*
 * Answers questions about the user, machine, memory, disks, lock keys and program, each as display
 * text. GetInfoText takes one TKitInfoType and builds its text from the helpers in this file:
 * /proc and /sys files, uname, the passwd lookup, statvfs, rlimit, the X11 screen saver when built
 * with X11, and the application's Qt metadata. Values the platform lacks, such as registry entries
 * and platform identifiers, come back as KitUnknownText, zero or an empty string. Numeric results
 * are divided by the caller's Divider. Names and Captions are both indexed by TKitInfoType, so
 * their order must follow that enumeration.
 */
#include "uikit/KitSystemInfo.h"

#include "uikit/KitDateTime.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitLockKeys.h"
#include "uikit/KitX11.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <vector>

#ifdef PENDRAKE_HAVE_X11
#include <X11/Xlib.h>
#endif

const bool IsWinNT = true;
const bool IsWin2000 = false;
const bool IsWinXP = false;

namespace {
// One identifier per TKitInfoType, in enumeration order, handed out through KitInfoTypeNames.
const std::array<const char *, KitInfoTypeCount> Names = {
    "itUser",           "itWinDir",          "itCurrentDir32",    "itCurrentDiskFree32", "itCurrentDiskSize32",
    "itSystemDir",      "itReg_Owner32",     "itReg_Company32",   "itVersion",           "itColorDepth",
    "itScreenSaverDelay", "itMemSize",       "itFreeSysRes",      "itFreeGDIRes",        "itFreeUserRes",
    "itComputerName32", "itMajorVerNr32",    "itBuildNr32",       "itMemLoaded32",       "itMemFree32",
    "itMemPageFree32",  "itMemPageTotal32",  "itMemVirtFree32",   "itMemVirtTotal32",    "itPlatformID32",
    "itPlatform32",     "itProcessorCont32", "itProcessor32",     "itTempPath32",        "itDOSVersion",
    "itNumLock",        "itCapsLock",        "itScroll",          "itCurrentDateTime",   "itProgCompany",
    "itProgName",       "itProgVersion",     "itFileVersion",     "itFileVersionFull",   "itFileVersionBuild",
    "itProgCopyright",  "itProgTrademark",   "itProgDescription", "itProgComments",      "itCPUSpeed",
};

// Display captions indexed by the same enumeration in GetInfoCaption; several program entries
// share the caption "Version".
const std::array<const char *, KitInfoTypeCount> Captions = {
    "Username",
    "Windows directory",
    "Current directory",
    "Free space on current disk",
    "Disk size of current Disk",
    "System directory",
    "Registered owner",
    "Registered company",
    "Version",
    "Colordepth (in bits)",
    "Screensaver delay",
    "Memory size",
    "Free system resources",
    "Free GDI resources",
    "Free user resources",
    "Computername",
    "Major version",
    "Build",
    "Memory loaded",
    "Memory free",
    "Free memory pages",
    "Total memory pages",
    "Free virtual memory",
    "Total virtual memory",
    "Platform ID",
    "Platform",
    "Number of processors",
    "Processor",
    "Temp path",
    "DOS version",
    "NumLock",
    "CapsLock",
    "ScrollLock",
    "Date and time",
    "CompanyName",
    "ProductName",
    "Version",
    "Version",
    "Version",
    "Version",
    "Copyright",
    "LegalTrademark",
    "FileDescription",
    "Comments",
    "CPU Speed",
};

// "Key:   123 kB" lines of a /proc file, in bytes when the unit is kB.
bool procValue(const QByteArray &text, const char *key, quint64 &value)
{
    // Because the colon is appended, "Mem" cannot match "MemTotal:", and because lines are matched
    // from their start, "Cached:" skips "SwapCached:".
    const QByteArray k = QByteArray(key) + ':';
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith(k))
            continue;
        const QList<QByteArray> parts = line.mid(k.size()).simplified().split(' ');
        bool ok = false;
        const quint64 v = parts.value(0).toULongLong(&ok);
        if (!ok)
            return false;
        // Example: "MemTotal:  16318000 kB" yields 16318000 * 1024 bytes, and a value without a
        // unit is taken as it is. Only the first matching line counts, and a number that does not
        // parse fails at once instead of trying later lines.
        value = parts.value(1) == "kB" ? v * 1024 : v;
        return true;
    }
    return false;
}

QByteArray readProcFile(const char *path)
{
    // /proc files report a size of 0: read until the end.
    QFile f(QString::fromLatin1(path));
    // An unreadable file gives an empty text; every procValue lookup then fails and leaves its
    // output untouched.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

struct KernelVersion {
    bool valid = false;
    int major = 0, minor = 0, build = 0;
};

KernelVersion kernelVersion()
{
    KernelVersion v;
    utsname u{};
    if (::uname(&u) != 0)
        return v;
    // "6.1.0-18-amd64": the leading numbers.
    const QByteArray release(u.release);
    int numbers[3] = {0, 0, 0};
    int n = 0;
    qsizetype i = 0;
    // Examples: "6.1.0-18-amd64" gives 6, 1, 0; "5.10" gives 5, 10, 0 with the build left at zero;
    // a release that starts with a non-digit gives no numbers and an invalid result.
    while (n < 3 && i < release.size() && release[i] >= '0' && release[i] <= '9') {
        int value = 0;
        while (i < release.size() && release[i] >= '0' && release[i] <= '9')
            value = value * 10 + (release[i++] - '0');
        numbers[n++] = value;
        if (i < release.size() && release[i] == '.')
            ++i;
        else
            break;
    }
    if (n == 0)
        return v;
    v.valid = true;
    v.major = numbers[0];
    v.minor = numbers[1];
    v.build = numbers[2];
    return v;
}

QString userName()
{
    // A fixed 16 KiB buffer holds the passwd strings; if the lookup fails or the name is empty,
    // USER and then LOGNAME are tried.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd *result = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && pw.pw_name
        && *pw.pw_name)
        return QString::fromLocal8Bit(pw.pw_name);
    for (const char *var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return KitUnknownText();
}

QString computerName()
{
    utsname u{};
    if (::uname(&u) == 0 && u.nodename[0])
        return QString::fromLocal8Bit(u.nodename);
    return KitUnknownText();
}

QString processorText()
{
    utsname u{};
    if (::uname(&u) != 0)
        return KitUnknownText();
    const QByteArray machine(u.machine);
    int type = 0;
    if (machine == "i386")
        type = 386;
    else if (machine == "i486")
        type = 486;
    else if (machine == "i586" || machine == "i686")
        type = 586;
    else if (machine == "x86_64")
        type = 8664;
    else if (machine == "ia64")
        type = 2200;
    else if (machine.startsWith("alpha"))
        type = 21064;
    // i586 and i686 both print as Pentium; x86_64 and ia64 have no text of their own and fall to
    // the default, which prints the bare number, for example "8664".
    switch (type) {
    case 0:
        return KitUnknownText();
    case 386:
        return QStringLiteral("Intel 386");
    case 486:
        return QStringLiteral("Intel 486");
    case 586:
        return QStringLiteral("Intel Pentium");
    case 21064:
        return QStringLiteral("Alpha 21064");
    default:
        return QString::number(type);
    }
}

bool cpuMegahertz(double &mhz)
{
    const QByteArray info = readProcFile("/proc/cpuinfo");
    for (const QByteArray &line : info.split('\n')) {
        if (!line.startsWith("cpu MHz"))
            continue;
        bool ok = false;
        // Uses the first "cpu MHz" line whose value parses, taking the trimmed field after the
        // colon.
        mhz = line.mid(line.indexOf(':') + 1).trimmed().toDouble(&ok);
        if (ok)
            return true;
    }
    bool ok = false;
    // This is the fallback when /proc/cpuinfo has no usable line: the cpufreq maximum in kHz, so
    // 3600000 becomes 3600 MHz.
    const double khz = readProcFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq").trimmed().toDouble(&ok);
    if (ok && khz > 0) {
        mhz = khz / 1000.0;
        return true;
    }
    return false;
}

// The parts of the program's version ("major.minor.release.build").
bool fileVersion(int parts[4])
{
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return false;
    const QStringList numbers = version.split(QLatin1Char('.'));
    // Missing parts count as 0 and parts past the fourth are ignored: "2.5" gives 2, 5, 0, 0,
    // while "2..1" or "2.x" fail because one part does not parse.
    for (int i = 0; i < 4; ++i) {
        bool ok = true;
        parts[i] = i < numbers.size() ? numbers[i].toInt(&ok) : 0;
        if (!ok)
            return false;
    }
    return true;
}

// Screen-saver time-out in seconds; 0 when it cannot be read.
qint64 screenSaverSeconds()
{
#ifdef PENDRAKE_HAVE_X11
    if (Display *d = KitX11Display()) {
        int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
        XGetScreenSaver(d, &timeout, &interval, &preferBlanking, &allowExposures);
        // A disabled saver reports 0, and negative values are treated the same way.
        return timeout > 0 ? timeout : 0;
    }
#endif
    return 0;
}

bool diskFigures(quint64 &freeBytes, quint64 &sizeBytes)
{
    struct statvfs s {};
    // The figures are for the file system that holds the current directory; on failure the outputs
    // keep the zeros their callers set.
    if (::statvfs(QFile::encodeName(QDir::currentPath()).constData(), &s) != 0)
        return false;
    // f_bavail counts the blocks free to unprivileged users, which may be fewer than all free
    // blocks; both counts are in f_frsize units.
    freeBytes = quint64(s.f_bavail) * s.f_frsize;
    sizeBytes = quint64(s.f_blocks) * s.f_frsize;
    return true;
}

QString onOff(bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); }
} // namespace

const QStringList &KitInfoTypeNames()
{
    // Built once, on the first call, and shared by every caller after that.
    static const QStringList names = [] {
        QStringList l;
        for (const char *n : Names)
            l << QString::fromLatin1(n);
        return l;
    }();
    return names;
}

QString KitUnknownText() { return QStringLiteral("(Unbekannt)"); }

QString GetInfoCaption(TKitInfoType Info)
{
    // Values past the last type give an empty caption.
    if (int(Info) >= KitInfoTypeCount)
        return QString();
    return QString::fromLatin1(Captions[Info]);
}

quint8 GetColorDepth()
{
    // Without a QGuiApplication there is no screen to ask, so 0 is returned.
    if (!qGuiApp)
        return 0;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return quint8(screen->depth());
    return 0;
}

TKitMemoryStatus GetMemoryStatus()
{
    TKitMemoryStatus m;
    const QByteArray info = readProcFile("/proc/meminfo");
    quint64 total = 0, available = 0, swapTotal = 0, swapFree = 0;
    procValue(info, "MemTotal", total);
    if (!procValue(info, "MemAvailable", available)) {
        // Kernels before 3.14: free memory plus the caches.
        quint64 free = 0, buffers = 0, cached = 0;
        procValue(info, "MemFree", free);
        procValue(info, "Buffers", buffers);
        procValue(info, "Cached", cached);
        available = free + buffers + cached;
    }
    procValue(info, "SwapTotal", swapTotal);
    procValue(info, "SwapFree", swapFree);
    m.TotalPhys = total;
    m.AvailPhys = available;
    // Percentage in use: 8 GiB total with 2 GiB available gives 6 * 100 / 8 = 75. The min keeps
    // the subtraction from wrapping if available exceeds total, and a missing total gives 0.
    m.MemoryLoad = total ? quint32((total - std::min(available, total)) * 100 / total) : 0;
    // The page-file figures are physical memory plus swap.
    m.TotalPageFile = total + swapTotal;
    m.AvailPageFile = available + swapFree;

    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        m.TotalVirtual = quint64(limit.rlim_cur);
    else
        m.TotalVirtual = sizeof(void *) == 8 ? (quint64(1) << 47) : (quint64(3) << 30);
    quint64 mapped = 0;
    procValue(readProcFile("/proc/self/status"), "VmSize", mapped);
    // VmSize is this process's mapped size; if it reaches the ceiling, free virtual memory is
    // reported as 0.
    m.AvailVirtual = mapped < m.TotalVirtual ? m.TotalVirtual - mapped : 0;
    return m;
}


QString GetInfoText(TKitInfoType Info, int Divider, const QString &DateTimeFormat)
{
    // A Divider of 0 is treated as 1. number divides signed values; bytes divides unsigned when
    // the divider is positive and falls back to signed division when it is negative. Example:
    // 2147483648 bytes with Divider 1024 print as 2097152.
    const qint64 divider = Divider == 0 ? 1 : Divider;
    auto number = [divider](qint64 v) { return QString::number(v / divider); };
    auto bytes = [divider](quint64 v) {
        return divider > 0 ? QString::number(v / quint64(divider)) : QString::number(qint64(v) / divider);
    };

    switch (Info) {
    case itUser:
        return userName();
    case itWinDir:
        return WindowsDirectory();
    case itCurrentDir32:
        return QDir::currentPath();
    case itCurrentDiskFree32:
    case itCurrentDiskSize32: {
        quint64 freeBytes = 0, sizeBytes = 0;
        // The return value is ignored, so a failed statvfs prints 0.
        diskFigures(freeBytes, sizeBytes);
        return bytes(Info == itCurrentDiskFree32 ? freeBytes : sizeBytes);
    }
    case itSystemDir:
        return SystemDirectory();
    case itReg_Owner32:
    case itReg_Company32:
        return KitUnknownText();  // there is no registry
    case itVersion: {
        const KernelVersion v = kernelVersion();
        return v.valid ? QStringLiteral("%1.%2").arg(v.major).arg(v.minor) : KitUnknownText();
    }
    case itColorDepth:
        return number(GetColorDepth());
    case itScreenSaverDelay:
        // Seconds become whole minutes before Divider is applied: 150 s gives 2, then 2 / Divider.
        return number(screenSaverSeconds() / 60);
    case itMemSize:
        return bytes(GetMemoryStatus().TotalPhys);
    case itFreeSysRes:
    case itFreeGDIRes:
    case itFreeUserRes:
        return number(0);
    case itComputerName32:
        return computerName();
    case itMajorVerNr32:
    case itBuildNr32: {
        const KernelVersion v = kernelVersion();
        if (!v.valid)
            return KitUnknownText();
        // Only the low 16 bits of the build number are shown.
        return number(Info == itMajorVerNr32 ? v.major : (v.build & 0xFFFF));
    }
    case itMemLoaded32:
        return number(GetMemoryStatus().MemoryLoad);
    case itMemFree32:
        return bytes(GetMemoryStatus().AvailPhys);
    case itMemPageFree32:
        return bytes(GetMemoryStatus().AvailPageFile);
    case itMemPageTotal32:
        return bytes(GetMemoryStatus().TotalPageFile);
    case itMemVirtFree32:
        return bytes(GetMemoryStatus().AvailVirtual);
    case itMemVirtTotal32:
        return bytes(GetMemoryStatus().TotalVirtual);
    case itPlatformID32:
    case itPlatform32:
        return KitUnknownText();  // no Windows platform identifier
    case itProcessorCont32: {
        const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
        return n > 0 ? number(n) : KitUnknownText();
    }
    case itProcessor32:
        return processorText();
    case itTempPath32:
        // The temp path always ends with the path delimiter.
        return QDir::tempPath() + QLatin1Char(KitPathDelimiter);
    case itDOSVersion:
        return QStringLiteral("Win32");
    case itNumLock:
        return onOff(KitReadLockKeys().NumLock);
    case itCapsLock:
        return onOff(KitReadLockKeys().CapsLock);
    case itScroll:
        return onOff(KitReadLockKeys().ScrollLock);
    case itCurrentDateTime:
        return KitFormatDateTime(DateTimeFormat, KitNow());
    case itProgCompany:
        return QCoreApplication::organizationName();
    case itProgName:
        return QCoreApplication::applicationName();
    case itProgVersion:
        return QCoreApplication::applicationVersion();
    case itFileVersion:
    case itFileVersionFull:
    case itFileVersionBuild: {
        int v[4];
        if (!fileVersion(v))
            return QString();
        if (Info == itFileVersion)
            return QStringLiteral("%1.%2").arg(v[0]).arg(v[1]);
        if (Info == itFileVersionFull)
            return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
        return QStringLiteral("%1.%2 (Build %3.%4)").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
    }
    case itProgCopyright:
    case itProgTrademark:
    case itProgDescription:
    case itProgComments:
        return QString();  // no version resource holds them here
    case itCPUSpeed: {
        double mhz = 0;
        if (!cpuMegahertz(mhz))
            return KitUnknownText();
        // Megahertz are divided by Divider like the other numbers and printed with up to 15
        // significant digits, and the decimal point becomes the configured separator: 2400.5 with
        // a comma separator gives "2400,5".
        QString s = QString::number(mhz / double(divider), 'g', 15);
        s.replace(QLatin1Char('.'), KitFormatSettings().DecimalSeparator);
        return s;
    }
    }
    // Reached only for values outside the handled types.
    return KitUnknownText();
}
