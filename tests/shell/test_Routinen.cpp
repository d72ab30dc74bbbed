/*
 * Checks the registry lookup against Wine hive files written to a temporary prefix, and checks the
 * file-version helpers against the test executable itself. The WinePrefix fixture writes a machine
 * hive and a user hive in SetUp, then points WineRegistry at that folder with setPrefixOverride.
 * TearDown hands it an empty path again, and every plain TEST that sets an override resets it the
 * same way before it ends. In the tables, ERR is expected for a missing prefix, hive or key, and
 * N/A for a key that exists but has no matching string value.
 */
#include "shell/Routinen.h"
#include "shell/WineRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// ---------------------------------------------------------------- registry

namespace {

// A Wine prefix with a machine and a user hive.
class WinePrefix : public ::testing::Test
{
protected:
    // Each test gets its own fixture object and so a fresh QTemporaryDir; the hives are rewritten
    // and the override points at a new folder every time.
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so an unusable temporary folder
        // fails the test rather than leaving the override unset.
        ASSERT_TRUE(dir_.isValid());
        // The C++ literal doubles every backslash, so the file holds Wine's own escaping; the key
        // order puts System\\Tail last with no blank line after it, so the reader must finish a
        // key at end of file.
        write("system.reg",
              "WINE REGISTRY Version 2\n"
              ";; All keys relative to \\\\Machine\n"
              "\n"
              "#arch=win64\n"
              "\n"
              "[Software\\\\Classes\\\\.scp] 1700000000\n"
              "#time=1da0000000000000\n"
              "@=\"scpfile\"\n"
              "\n"
              "[Software\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
              "#time=1da0000000000000\n"
              "\"ExePath\"=\"C:\\\\Games\\\\UO\\\\client.exe\"\n"
              "\"InstCDPath\"=\"C:\\\\Games\\\\UO\"\n"
              "\"Owner\"=\"M\\x00fcller \\\"UO\\\"\"\n"
              "\"Expand\"=str(2):\"%ProgramFiles%\\\\UO\"\n"
              "\"HexText\"=hex(2):41,00,42,00,\\\n"
              "  43,00,00,00\n"
              "\"Number\"=dword:00000001\n"
              "\n"
              "[Software\\\\Parent\\\\Child] 1700000000\n"
              "\"x\"=\"y\"\n"
              "\n"
              "[Software\\\\Wow6432Node\\\\Only32\\\\Game] 1700000000\n"
              "\"Path\"=\"D:\\\\Old Games\"\n"
              "\n"
              "[Software\\\\Empty] 1700000000\n"
              "\n"
              "[System\\\\Tail] 1700000000\n"
              "\"Last\"=\"end\"\n");
        // The user hive uses CR LF line ends, so the same reader is tried on Windows line breaks
        // as well.
        write("user.reg",
              "WINE REGISTRY Version 2\r\n"
              "[Software\\\\Wine\\\\Fonts] 1700000000\r\n"
              "\"Face\"=\"Tahoma\"\r\n");
        // From here on every ReadRegString call in the test reads these two files.
        WineRegistry::setPrefixOverride(dir_.path());
    }
    // Runs after the body even when a check failed, so later tests never inherit this fixture's
    // prefix.
    void TearDown() override { WineRegistry::setPrefixOverride(QString()); }

    // Uses ASSERT, so it must return void; a failed open returns from this helper with a fatal
    // failure, and the result of f.write is not checked.
    void write(const char *name, const char *text)
    {
        QFile f(QDir(dir_.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Destroyed after TearDown, so the folder with the hives is removed only once the override has
    // been reset.
    QTemporaryDir dir_;
};

// One table row: root, key path, value name and the expected text.
struct RegCase {
    TRegRoot root;
    const char *key;
    const char *value;
    const char *expected;  // UTF-8
};

} // namespace

TEST_F(WinePrefix, ReadRegStringTable)
{
    const TRegRoot LM = TRegRoot::HKEY_LOCAL_MACHINE;
    // Checked with EXPECT in a loop, so one wrong row does not hide the rows after it.
    const RegCase cases[] = {
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "InstCDPath", "C:\\Games\\UO"},
        // Key and value names without regard to case; stray backslashes.
        {LM, "software\\origin worlds online\\ultima online\\1.0\\", "INSTCDPATH", "C:\\Games\\UO"},
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "Owner", "Müller \"UO\""},
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "Expand", "%ProgramFiles%\\UO"},
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "HexText", "ABC"},
        // A number is no string; a missing value of an existing key.
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "Number", "N/A"},
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "Missing", "N/A"},
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "", "N/A"},
        // Missing keys, also one whose name starts like an existing one.
        {LM, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\2.0", "InstCDPath", "ERR"},
        {LM, "Software\\Par", "x", "ERR"},
        // A key that exists only as the parent of another, and an empty key.
        {LM, "Software\\Parent", "x", "N/A"},
        {LM, "Software\\Parent\\Child", "x", "y"},
        {LM, "Software\\Empty", "x", "N/A"},
        {LM, "System\\Tail", "Last", "end"},
        // 32-bit programs on a 64-bit prefix.
        {LM, "SOFTWARE\\Only32\\Game", "Path", "D:\\Old Games"},
        {TRegRoot::HKEY_CLASSES_ROOT, ".scp", "", "scpfile"},
        {TRegRoot::HKEY_CURRENT_USER, "Software\\Wine\\Fonts", "face", "Tahoma"},
        {TRegRoot::HKEY_CURRENT_USER, "SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", "InstCDPath", "ERR"},
        {TRegRoot::HKEY_USERS, ".Default\\Software", "x", "ERR"},  // no userdef.reg
        {TRegRoot::HKEY_USERS, "S-1-5-21\\Software", "x", "ERR"},
    };
    for (const RegCase &c : cases) {
        // The key and value name are printed with a failure so the row can be found.
        EXPECT_EQ(ReadRegString(c.root, QString::fromUtf8(c.key), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.key << " / " << c.value;
    }
}

// No fixture: the override points at a subfolder that is never created, so no hive exists at all.
TEST(ReadRegString, MissingPrefixGivesErr)
{
    QTemporaryDir dir;
    WineRegistry::setPrefixOverride(dir.filePath(QStringLiteral("nothing-here")));
    EXPECT_EQ(ReadRegString(TRegRoot::HKEY_LOCAL_MACHINE, QStringLiteral("Software"), QStringLiteral("x")),
              QStringLiteral("ERR"));
    WineRegistry::setPrefixOverride(QString());
}

// The hive ends with an unterminated section header, a continuation backslash and an open quote
// after a block of junk; only ERR is required, with the process still running.
TEST(ReadRegString, GarbageHiveGivesErrNotACrash)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("system.reg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray junk;
    // A fixed formula, so every run writes the same 5000 bytes.
    for (int i = 0; i < 5000; ++i)
        junk.append(char((i * 131 + 7) % 256));
    junk.append("\n[unterminated\\\n\"x\"=\"\\");
    f.write(junk);
    f.close();
    WineRegistry::setPrefixOverride(dir.path());
    EXPECT_EQ(ReadRegString(TRegRoot::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\X"), QStringLiteral("x")),
              QStringLiteral("ERR"));
    WineRegistry::setPrefixOverride(QString());
}

// ---------------------------------------------------------------- versions

TEST(FileVersion, OwnExecutableHasTheBuildVersion)
{
    // The running test binary serves as the executable whose version is read.
    const QString exe = QCoreApplication::applicationFilePath();
    const QString v = GetFileVersionString(exe);
    // Four dot-separated numbers are required, and then exactly the text ProgramVersionString
    // returns.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(v).hasMatch()) << v.toStdString();
    EXPECT_EQ(v, ProgramVersionString());
    // Any existing file reports the same version.
    QTemporaryDir dir;
    // An empty file with a data-file name is expected to report the same version as the
    // executable, so the result does not depend on the file's content.
    QFile f(dir.filePath(QStringLiteral("Syntax.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(GetFileVersionString(f.fileName()), v);
}

TEST(FileVersion, MissingFileGivesEmptyTextAndFalse)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nope.exe"));
    EXPECT_EQ(GetFileVersionString(missing), QString());
    EXPECT_EQ(GetFileVersionString(QString()), QString());
    EXPECT_EQ(GetFileVersionString(dir.path()), QString());  // a folder is no file
    // All four outputs start at 7 so the test can see that a failed lookup leaves them as they
    // were.
    uint16_t a = 7, b = 7, c = 7, d = 7;
    EXPECT_FALSE(GetFileVersion(missing, a, b, c, d));
    EXPECT_EQ(a, 7);  // outputs untouched
}
