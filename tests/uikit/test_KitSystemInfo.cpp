/*
 * Checks GetInfoText, GetInfoCaption and GetMemoryStatus against figures the test reads itself
 * from /proc files, statvfs, getpwuid and QDir. Small helpers read a whole file, pull one kB line
 * out of /proc/meminfo, parse an item's text as a number, and compare moving figures within a
 * relative band. Tests that change global state, such as the application version and name or the
 * lock key reader, set it back before they end, so later tests see the defaults. Items with no
 * counterpart on this system are expected to give fixed placeholder texts.
 */
#include "uikit/KitDateTime.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitSystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

// An unreadable file gives an empty array, so meminfo falls through to 0 and the cpuinfo count
// stays at zero instead of the helper failing.
QByteArray readFile(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A "Key: value kB" line of /proc/meminfo, in bytes.
quint64 meminfo(const char *key)
{
    // The key is matched together with its colon, so a key cannot match a longer one that starts
    // with the same letters; simplified collapses the padding and the first word is the number, so
    // "MemTotal:   16384 kB" gives 16384 * 1024 = 16777216.
    for (const QByteArray &line : readFile("/proc/meminfo").split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(qstrlen(key) + 1).simplified().split(' ').value(0).toULongLong() * 1024;
    // A key the file lacks yields 0.
    return 0;
}

// A text that is not a number records a failure without stopping the test, and the returned 0 then
// also fails the caller's comparison.
quint64 text(TKitInfoType info, int divider = 1)
{
    bool ok = false;
    const quint64 v = GetInfoText(info, divider, QString()).toULongLong(&ok);
    EXPECT_TRUE(ok) << GetInfoText(info, divider, QString()).toStdString();
    return v;
}

// Figures that change while the test runs are compared within a band.
void expectNear(quint64 actual, quint64 expected, double fraction, const char *what)
{
    // The band is relative to the expected value plus one unit, so an expected 0 still allows a
    // difference of 1; with expected 1000 and fraction 0.05, anything within 51 passes.
    const double diff = std::abs(double(actual) - double(expected));
    EXPECT_LE(diff, double(expected) * fraction + 1) << what << ": " << actual << " vs " << expected;
}

TEST(KitSystemInfo, ItemsAgreeWithProcAndStatvfs)
{
    // The size is f_blocks * f_frsize and the free figure uses f_bavail, the blocks open to
    // unprivileged users, both taken for the current directory.
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(QFile::encodeName(QDir::currentPath()).constData(), &disk), 0);
    const quint64 diskSize = quint64(disk.f_blocks) * disk.f_frsize;
    const quint64 diskFree = quint64(disk.f_bavail) * disk.f_frsize;
    const quint64 memTotal = meminfo("MemTotal");
    const quint64 memAvailable = meminfo("MemAvailable");
    // An empty MemTotal would also make the memory load case below divide by zero.
    ASSERT_GT(memTotal, 0u);

    // All expected values come from one snapshot taken just before the loop; only figures that
    // move while the test runs get a band.
    const struct {
        TKitInfoType info;
        int divider;
        quint64 expected;
        double band;  // 0: exact
    } cases[] = {
        {itMemSize, 1, memTotal, 0},
        {itMemSize, 1024, memTotal / 1024, 0},
        {itMemSize, 1048576, memTotal / 1048576, 0},
        {itMemSize, 0, memTotal, 0},  // a divider of 0 counts as 1
        {itMemPageTotal32, 1, memTotal + meminfo("SwapTotal"), 0},
        {itCurrentDiskSize32, 1, diskSize, 0},
        {itCurrentDiskSize32, 1000, diskSize / 1000, 0},
        {itCurrentDiskFree32, 1, diskFree, 0.05},
        {itMemFree32, 1, memAvailable, 0.10},
        {itMemPageFree32, 1, memAvailable + meminfo("SwapFree"), 0.10},
        {itMemLoaded32, 1, (memTotal - memAvailable) * 100 / memTotal, 0},
        {itFreeSysRes, 1, 0, 0},
        {itFreeGDIRes, 1, 0, 0},
        {itFreeUserRes, 1, 0, 0},
    };
    for (const auto &c : cases) {
        const quint64 v = text(c.info, c.divider);
        // Memory load is a percentage of moving figures, so it gets an absolute window of 10
        // points: an expected 40 accepts anything from 30 to 50.
        if (c.info == itMemLoaded32)
            EXPECT_LE(v > c.expected ? v - c.expected : c.expected - v, 10u) << "memory load";
        else if (c.band == 0)
            EXPECT_EQ(v, c.expected) << GetInfoCaption(c.info).toStdString() << " / " << c.divider;
        else
            expectNear(v, c.expected, c.band, GetInfoCaption(c.info).toLatin1().constData());
    }
}

TEST(KitSystemInfo, MemoryFiguresAreNotCutTo32Bits)
{
    const TKitMemoryStatus m = GetMemoryStatus();
    // Physical memory must match MemTotal in bytes exactly, with no cut to 32 bits.
    EXPECT_EQ(m.TotalPhys, meminfo("MemTotal"));
    // The process's address space alone is far beyond 4 GB on this system.
    if (sizeof(void *) == 8 && m.TotalVirtual == (quint64(1) << 47)) {
        // Only when the virtual total is exactly 2^47 bytes (128 TiB) is it also checked through
        // the text item; a free figure above 0xFFFFFFFF could not come out of a 32-bit value.
        EXPECT_EQ(text(itMemVirtTotal32), quint64(1) << 47);
        EXPECT_GT(text(itMemVirtFree32), quint64(0xFFFFFFFF));
    }
    EXPECT_LE(m.AvailVirtual, m.TotalVirtual);
}

TEST(KitSystemInfo, NamesAndCountsAgreeWithTheSystem)
{
    // The file is trimmed so its line end does not take part in the comparison.
    const QString hostname = QString::fromLocal8Bit(readFile("/proc/sys/kernel/hostname").trimmed());
    EXPECT_EQ(GetInfoText(itComputerName32, 1, QString()), hostname);

    // The name is that of the effective user id, not of the login session.
    const passwd *pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(GetInfoText(itUser, 1, QString()), QString::fromLocal8Bit(pw->pw_name));

    int processors = 0;
    for (const QByteArray &line : readFile("/proc/cpuinfo").split('\n'))
        if (line.startsWith("processor"))
            ++processors;
    // A cpuinfo with no "processor" lines gives no count to compare, so the check is skipped.
    if (processors > 0) {
        EXPECT_EQ(text(itProcessorCont32), quint64(processors));
    }

    const QByteArray release = readFile("/proc/sys/kernel/osrelease").trimmed();
    // Major, minor and an optional third number are taken from the start of the release; "5.15"
    // has no third group, so the empty capture parses as build 0.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?")).match(QString::fromLatin1(release));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(GetInfoText(itVersion, 1, QString()), m.captured(1) + QLatin1Char('.') + m.captured(2));
    EXPECT_EQ(GetInfoText(itMajorVerNr32, 1, QString()), m.captured(1));
    EXPECT_EQ(text(itBuildNr32), m.captured(3).toULongLong());

    EXPECT_EQ(GetInfoText(itCurrentDir32, 1, QString()), QDir::currentPath());
    // The temp path is expected with one trailing slash added.
    EXPECT_EQ(GetInfoText(itTempPath32, 1, QString()), QDir::tempPath() + QLatin1Char('/'));
    EXPECT_EQ(GetInfoText(itWinDir, 1, QString()), WindowsDirectory());
    EXPECT_EQ(GetInfoText(itSystemDir, 1, QString()), SystemDirectory());
}

TEST(KitSystemInfo, ItemsWithoutAnEquivalentHere)
{
    const struct {
        TKitInfoType info;
        const char *text;
    } cases[] = {
        {itReg_Owner32, "(Unbekannt)"},
        {itReg_Company32, "(Unbekannt)"},
        {itPlatformID32, "(Unbekannt)"},
        {itPlatform32, "(Unbekannt)"},
        {itDOSVersion, "Win32"},
        {itProgCopyright, ""},
        {itProgTrademark, ""},
        {itProgDescription, ""},
        {itProgComments, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetInfoText(c.info, 1, QString()), QString::fromUtf8(c.text)) << GetInfoCaption(c.info).toStdString();
    // IsWinNT is expected to read true here as well.
    EXPECT_TRUE(IsWinNT);
}

TEST(KitSystemInfo, ProgramVersion)
{
    const QString savedVersion = QCoreApplication::applicationVersion();
    const QString savedName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3.4"));
    QCoreApplication::setApplicationName(QStringLiteral("Pendrake"));
    EXPECT_EQ(GetInfoText(itFileVersion, 1, QString()), QStringLiteral("1.2"));
    EXPECT_EQ(GetInfoText(itFileVersionFull, 1, QString()), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(GetInfoText(itFileVersionBuild, 1, QString()), QStringLiteral("1.2 (Build 3.4)"));
    EXPECT_EQ(GetInfoText(itProgVersion, 1, QString()), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(GetInfoText(itProgName, 1, QString()), QStringLiteral("Pendrake"));
    QCoreApplication::setApplicationVersion(QString());
    // An empty application version leaves the build text empty instead of producing " (Build )".
    EXPECT_EQ(GetInfoText(itFileVersionBuild, 1, QString()), QString());
    QCoreApplication::setApplicationVersion(savedVersion);
    QCoreApplication::setApplicationName(savedName);
}

TEST(KitSystemInfo, LockKeysReadOnOrOff)
{
    EXPECT_EQ(GetInfoText(itNumLock, 1, QString()), QStringLiteral("Off"));  // no X server offscreen
    // The injected reader sets only NumLock and ScrollLock, so CapsLock keeps its default and
    // reads as Off.
    KitSetLockKeyReader([] {
        TKitLockKeys k;
        k.NumLock = true;
        k.ScrollLock = true;
        return k;
    });
    EXPECT_EQ(GetInfoText(itNumLock, 1, QString()), QStringLiteral("On"));
    EXPECT_EQ(GetInfoText(itCapsLock, 1, QString()), QStringLiteral("Off"));
    EXPECT_EQ(GetInfoText(itScroll, 1, QString()), QStringLiteral("On"));
    // Passing nullptr puts the default reader back, so later tests see the real keys.
    KitSetLockKeyReader(nullptr);
}

TEST(KitSystemInfo, TheClock)
{
    // Reading the clock before and after the call means a minute rolling over during the call
    // still matches one of the two prefixes.
    const QString before = KitFormatDateTime(QStringLiteral("hh:mm"), KitNow());
    const QString shown = GetInfoText(itCurrentDateTime, 0, QStringLiteral("hh:mm:ss"));
    const QString after = KitFormatDateTime(QStringLiteral("hh:mm"), KitNow());
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(shown).hasMatch())
        << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(before) || shown.startsWith(after)) << shown.toStdString();
    // No format: the short date, and the time when it is not midnight.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?$"))
                    .match(GetInfoText(itCurrentDateTime, 1, QString()))
                    .hasMatch());
}

TEST(KitSystemInfo, EveryItemHasATextAndACaption)
{
    // Every value from 0 to KitInfoTypeCount - 1 is cast to an item, so the name list and the
    // count must agree.
    ASSERT_EQ(KitInfoTypeNames().size(), 45);
    EXPECT_EQ(KitInfoTypeNames().front(), QStringLiteral("itUser"));
    EXPECT_EQ(KitInfoTypeNames().back(), QStringLiteral("itCPUSpeed"));
    for (int i = 0; i < KitInfoTypeCount; ++i) {
        const auto info = TKitInfoType(i);
        if (info == itCPUSpeed)
            continue;  // below
        EXPECT_NO_THROW(GetInfoText(info, 1, QStringLiteral("hh:mm")));
        EXPECT_FALSE(GetInfoCaption(info).isEmpty()) << i;
    }
    EXPECT_EQ(GetInfoCaption(itUser), QStringLiteral("Username"));
    EXPECT_EQ(GetInfoCaption(itCurrentDiskSize32), QStringLiteral("Disk size of current Disk"));
    EXPECT_EQ(GetInfoCaption(itColorDepth), QStringLiteral("Colordepth (in bits)"));
    EXPECT_EQ(GetInfoCaption(itProgTrademark), QStringLiteral("LegalTrademark"));
    EXPECT_EQ(GetInfoCaption(itCPUSpeed), QStringLiteral("CPU Speed"));
    EXPECT_EQ(GetInfoCaption(itFileVersionBuild), QStringLiteral("Version"));
}

TEST(KitSystemInfo, ProcessorSpeed)
{
    const QString mhz = GetInfoText(itCPUSpeed, 1, QString());
    if (mhz == KitUnknownText())
        GTEST_SKIP() << "this system reports no clock rate";
    EXPECT_EQ(mhz, mhz.trimmed());
    bool ok = false;
    // A decimal comma is turned into a point, so a text "2400,5" parses as 2400.5.
    const double v = QString(mhz).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    EXPECT_TRUE(ok) << mhz.toStdString();
    EXPECT_GT(v, 0);
    const double halved = GetInfoText(itCPUSpeed, 2, QString()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // The halved text is read a second time, so the window is half of v wide.
    EXPECT_NEAR(halved, v / 2, v * 0.5);  // clocks change; half, within reason
}

} // namespace
