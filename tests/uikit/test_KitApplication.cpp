/*
 * Tests the application object and the lock file that tells a first run from a second one.
 * TKitInstanceMutex takes a path: its first holder is alone, every later holder is a second
 * instance, and the lock lasts while any holder lives. The other tests read and change the run's
 * one global KitApplication, which the test environment sets up, so each test that alters it puts
 * it back. PoolSlots hands every slot back and LogFileName restores the prefix and the name. Later
 * tests depend on that.
 */
#include "KitTestEnvironment.h"

#include "uikit/KitApplication.h"
#include "uikit/KitErrors.h"
#include "uikit/KitSettingsStore.h"
#include "uikit/KitTheme.h"
#include "uikit/KitTimers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KitInstanceMutex, ASecondHolderIsASecondInstance)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KIT.kitlock"));
    auto first = std::make_unique<TKitInstanceMutex>(path);
    EXPECT_TRUE(first->Held());
    EXPECT_FALSE(first->IsSecondInstance());
    // The second holder still counts as holding the lock. IsSecondInstance tells it apart from the
    // first.
    auto second = std::make_unique<TKitInstanceMutex>(path);
    EXPECT_TRUE(second->Held());
    EXPECT_TRUE(second->IsSecondInstance());
    // Like a named mutex, the lock exists while anybody holds it.
    first.reset();
    // The lock outlives its first holder: the second still holds it, so a third holder is also a
    // second instance.
    TKitInstanceMutex third(path);
    EXPECT_TRUE(third.IsSecondInstance());
    second.reset();
}

TEST(KitInstanceMutex, AloneAgainOnceEveryHolderHasGone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KIT.kitlock"));
    {
        TKitInstanceMutex a(path);
        TKitInstanceMutex b(path);
    }
    TKitInstanceMutex c(path);
    EXPECT_FALSE(c.IsSecondInstance());
    // An empty path makes no lock: nothing is held, and the object never counts as a second
    // instance.
    TKitInstanceMutex none{QString()};
    EXPECT_FALSE(none.Held());
    EXPECT_FALSE(none.IsSecondInstance());
}

TEST(KitInstanceMutex, ThePathComesFromTheEnvironmentOrTheProgramName)
{
    // While the environment variable is set, it is the whole default path.
    EXPECT_EQ(TKitInstanceMutex::DefaultPath(), QString::fromLocal8Bit(KitTestEnvironment::LockPath()));
    // The variable is saved and put back so the tests after this one still see the run's lock
    // path.
    const QByteArray saved = qgetenv("PENDRAKE_KIT_INSTANCE_LOCK");
    qunsetenv("PENDRAKE_KIT_INSTANCE_LOCK");
    const QString path = TKitInstanceMutex::DefaultPath();
    qputenv("PENDRAKE_KIT_INSTANCE_LOCK", saved);
    // The program file's name in upper case: "test_uikit" here.
    EXPECT_TRUE(path.endsWith(QStringLiteral(".kitlock"))) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("TEST_UIKIT"))) << path.toStdString();
}

// The run's global object holds the settings checked below. The values are those the test
// environment expects, compared as numbers.
TEST(KitApplication, TheRunsApplicationObject)
{
    ASSERT_NE(KitApplication, nullptr);
    EXPECT_FALSE(KitApplication->IsSecondInstance());
    EXPECT_EQ(KitApplication->TimerPool()->MinInterval(), 50);
    ASSERT_NE(KitApplication->IniCtrl(), nullptr);
    EXPECT_EQ(KitApplication->IniCtrl()->EncKey(), 28461);
    EXPECT_EQ(KitApplication->Options, 0x36);
    EXPECT_GT(KitApplication->CheckBoxWidth(), 0);
    EXPECT_GT(KitApplication->CheckBoxHeight(), 0);
    EXPECT_EQ(KitApplication->PerformanceFrequency(), 1000000000ull);
    EXPECT_NE(XPThemeManager, nullptr);
}

TEST(KitApplication, ASecondApplicationObjectLeavesTheGlobalOneAndIsASecondInstance)
{
    TKitApplication *global = KitApplication;
    {
        TKitApplication another;
        EXPECT_EQ(KitApplication, global);
        // A second object leaves the global pointer alone and checks the same default lock path,
        // which the global already holds.
        EXPECT_TRUE(another.IsSecondInstance());  // same lock file as the run's
    }
    EXPECT_EQ(KitApplication, global);
}

TEST(KitApplication, PoolSlots)
{
    // Pool timers get identifiers from 0xFD01 upward, one per slot.
    const quint16 a = KitApplication->AddPoolTimer(100, {});
    const quint16 b = KitApplication->AddPoolTimer(100, {});
    EXPECT_EQ(a, 0xFD01);
    EXPECT_EQ(b, 0xFD02);
    ASSERT_NE(KitApplication->GetPoolItem(a), nullptr);
    EXPECT_EQ(KitApplication->GetPoolItem(a)->Interval(), 100);
    KitApplication->RemovePoolTimer(a);
    EXPECT_EQ(KitApplication->GetPoolItem(a), nullptr);
    // Removing 0xFD01 freed that slot. The next add takes the lowest free slot, not the next
    // unused number.
    EXPECT_EQ(KitApplication->AddPoolTimer(50, {}), 0xFD01);  // the lowest free slot
    // A refused entry leaves its slot free.
    EXPECT_THROW(KitApplication->AddPoolTimer(70, {}), EKitError);
    // The refused interval-70 add took no slot. Slots 0xFD01 and 0xFD02 are in use, so this add
    // gets 0xFD03.
    EXPECT_EQ(KitApplication->AddPoolTimer(50, {}), 0xFD03);
    // Identifiers up to 0xFD00 are not the application's.
    KitApplication->TimerPool()->Add(0xFD00, 50);
    // RemovePoolTimer ignores 0xFD00, which is outside the application's range. The entry has to
    // be removed through the pool itself.
    KitApplication->RemovePoolTimer(0xFD00);
    EXPECT_NE(KitApplication->GetPoolItem(0xFD00), nullptr);
    KitApplication->TimerPool()->Remove(0xFD00);
    for (quint16 id : {0xFD01, 0xFD02, 0xFD03})
        KitApplication->RemovePoolTimer(id);
    // The pool is left empty for the tests that follow.
    EXPECT_EQ(KitApplication->TimerPool()->Count(), 0);
}

TEST(KitApplication, PatternBitmap)
{
    // The pattern is an 8×8 checkerboard. Pixels where x + y is odd take the colour and the even
    // ones stay white: (1, 0) and (7, 6) are red, while (0, 0) and (7, 7) are white.
    const QImage &red = KitApplication->GetPatternBitmap(clRed);
    ASSERT_EQ(red.size(), QSize(8, 8));
    EXPECT_EQ(QColor(red.pixel(1, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(red.pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(red.pixel(7, 6)), QColor(Qt::red));
    EXPECT_EQ(QColor(red.pixel(7, 7)), QColor(Qt::white));
    const QImage *first = &red;
    // The same colour returns the same image object, not a new one.
    EXPECT_EQ(&KitApplication->GetPatternBitmap(clRed), first);
    // Another colour repaints the odd pixels of the same bitmap.
    const QImage &face = KitApplication->GetPatternBitmap(clBtnFace);
    EXPECT_EQ(&face, first);
    EXPECT_EQ(KitApplication->PatternColor(), clBtnFace);
    EXPECT_EQ(QColor(face.pixel(0, 1)), QColor(212, 208, 200));
    EXPECT_EQ(QColor(face.pixel(2, 2)), QColor(Qt::white));
}

TEST(KitApplication, ThePatternExistsAlsoForTheInitialColour)
{
    TKitApplication fresh;
    EXPECT_EQ(fresh.PatternColor(), clNone);
    // A fresh object starts at clNone, and asking for that colour still gives a complete 8×8
    // pattern.
    const QImage &pattern = fresh.GetPatternBitmap(clNone);
    EXPECT_EQ(pattern.size(), QSize(8, 8));
    EXPECT_EQ(QColor(pattern.pixel(0, 0)), QColor(Qt::white));
}

TEST(KitApplication, ThemesAreNotAvailableHere)
{
    EXPECT_FALSE(ThemeLibraryLoaded());
    EXPECT_FALSE(KitApplication->ThemesAvailable());
    EXPECT_FALSE(KitApplication->UseXPThemes());
    KitApplication->SetUseXPThemes(false);
    // With no theme library loaded, switching themes on is ignored, and InitUseXPThemes also
    // leaves them off.
    KitApplication->SetUseXPThemes(true);  // refused
    EXPECT_FALSE(KitApplication->UseXPThemes());
    KitApplication->InitUseXPThemes();
    EXPECT_FALSE(KitApplication->UseXPThemes());
}

TEST(KitApplication, LogFileName)
{
    // By default the log sits in the program's directory and is named after the program's base
    // name, with ".LOG" added.
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    EXPECT_EQ(KitApplication->LogFileName(), program + base + QStringLiteral(".LOG"));

    struct Case {
        TKitPathPrefix prefix;
        const char *name;
        QString expected;
    };
    // ppProgram keeps only the file name, so "/elsewhere/trace.txt" ends up in the program's
    // directory. A missing extension becomes ".LOG". ppWindows puts the file under "/etc/".
    // ppFixed keeps the path as given, and an empty name falls back to the program file's full
    // path plus ".LOG".
    const Case cases[] = {
        {ppProgram, "trace", program + QStringLiteral("trace.LOG")},
        {ppProgram, "/elsewhere/trace.txt", program + QStringLiteral("trace.txt")},
        {ppWindows, "trace", QStringLiteral("/etc/trace.LOG")},
        {ppFixed, "/elsewhere/trace", QStringLiteral("/elsewhere/trace.LOG")},
        {ppFixed, "", QCoreApplication::applicationFilePath() + QStringLiteral(".LOG")},
    };
    for (const Case &c : cases) {
        KitApplication->LogPathPrefix = c.prefix;
        KitApplication->SetLogFileName(QString::fromUtf8(c.name));
        EXPECT_EQ(KitApplication->LogFileName(), c.expected) << c.name;
    }
    // Restore the defaults so the global's log name is as before.
    KitApplication->LogPathPrefix = ppProgram;
    KitApplication->SetLogFileName(QString());
}

} // namespace
