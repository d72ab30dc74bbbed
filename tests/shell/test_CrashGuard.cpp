#include "shell/CrashGuard.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace {
QStringList recoveryFiles(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}
} // namespace

TEST(CrashGuard, ExceptionInDispatchReachesHandlerOnce)
{
    CrashGuard::resetCrashing();
    QStringList seen;
    CrashGuard::setExceptionHandler([&](const QString &m) { seen << m; });
    const bool r = CrashGuard::dispatchGuarded([]() -> bool { throw std::runtime_error("Liste ist leer"); });
    EXPECT_FALSE(r);
    // A second exception while the first is being handled is swallowed.
    CrashGuard::dispatchGuarded([]() -> bool { throw 42; });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Liste ist leer")});
    EXPECT_TRUE(CrashGuard::crashing());
    CrashGuard::setExceptionHandler({});
    CrashGuard::resetCrashing();
}

TEST(CrashGuard, UnknownExceptionAndNormalDispatch)
{
    CrashGuard::resetCrashing();
    QStringList seen;
    CrashGuard::setExceptionHandler([&](const QString &m) { seen << m; });
    EXPECT_TRUE(CrashGuard::dispatchGuarded([] { return true; }));
    EXPECT_TRUE(seen.isEmpty());
    CrashGuard::dispatchGuarded([]() -> bool { throw 1; });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Unbekannter Fehler")});
    CrashGuard::setExceptionHandler({});
    CrashGuard::resetCrashing();
}

TEST(RecoveryStore, WritesOnlyModifiedSnapshots)
{
    TempProgramDir dir;
    const int a = RecoveryStore::acquire();
    const int b = RecoveryStore::acquire();
    const int c = RecoveryStore::acquire();
    ASSERT_GE(a, 0);
    ASSERT_NE(a, b);
    RecoveryStore::update(a, QStringLiteral("/x/test.scp"), QByteArray("[ITEMDEF 1]\r\nNAME=Gr\xf6\xdf" "e\r\n"), true);
    RecoveryStore::update(b, QStringLiteral("gespeichert.scp"), QByteArray("x"), false);
    RecoveryStore::update(c, QStringLiteral("unbekannt.scp*"), QByteArray("neu"), true);
    EXPECT_EQ(RecoveryStore::writeAll(), 2);
    const QString folder = dir.file("Wiederherstellung");
    EXPECT_EQ(RecoveryStore::folder(), folder);
    const QStringList files = recoveryFiles(folder);
    const QString pid = QString::number(::getpid());
    const QString fa = QStringLiteral("test.%1.%2.scp").arg(pid).arg(a + 1);
    const QString fc = QStringLiteral("unbekannt.%1.%2.scp").arg(pid).arg(c + 1);
    EXPECT_EQ(files, (QStringList{fa, fc}));
    EXPECT_EQ(dir.read("Wiederherstellung/" + fa), QByteArray("[ITEMDEF 1]\r\nNAME=Gr\xf6\xdf" "e\r\n"));
    EXPECT_EQ(dir.read("Wiederherstellung/" + fc), QByteArray("neu"));

    // Saved pages drop their snapshot; released slots are reused.
    RecoveryStore::update(a, QStringLiteral("/x/test.scp"), QByteArray(), false);
    QDir(folder).removeRecursively();
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    RecoveryStore::clearAll();
    QDir(folder).removeRecursively();
    EXPECT_EQ(RecoveryStore::writeAll(), 0);
    EXPECT_FALSE(QDir(folder).exists());
    RecoveryStore::release(a);
    RecoveryStore::release(b);
    RecoveryStore::release(c);
    EXPECT_EQ(RecoveryStore::acquire(), a);
    RecoveryStore::release(a);
}

TEST(RecoveryStore, UnwritableFolderFallsBackToTemp)
{
    TempProgramDir dir;
    // A file where the folder should be: the folder cannot be made.
    dir.write("Wiederherstellung", "kein Ordner");
    const int s = RecoveryStore::acquire();
    RecoveryStore::update(s, QStringLiteral("a.scp"), QByteArray("text"), true);
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    const QString name = QStringLiteral("a.%1.%2.scp").arg(::getpid()).arg(s + 1);
    QFile f(QDir(RecoveryStore::fallbackFolder()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("text"));
    f.close();
    f.remove();
    RecoveryStore::release(s);
}

TEST(RecoveryStoreDeathTest, FatalSignalWritesRecoveryCopy)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempProgramDir dir;
    EXPECT_DEATH(
        {
            CrashGuard::installSignalHandlers();
            const int s = RecoveryStore::acquire();
            RecoveryStore::update(s, QStringLiteral("absturz.scp"), QByteArray("nicht verlieren\r\n"), true);
            std::raise(SIGSEGV);
        },
        "Wiederherstellung");
    const QStringList files = recoveryFiles(dir.file("Wiederherstellung"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QLatin1String("absturz.")));
    EXPECT_EQ(dir.read("Wiederherstellung/" + files.first()), QByteArray("nicht verlieren\r\n"));
}
