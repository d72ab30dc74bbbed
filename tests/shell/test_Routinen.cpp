#include "shell/Routinen.h"
#include "shell/WineRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

// ---------------------------------------------------------------- registry

namespace {

// A Wine prefix with a machine and a user hive.
class WinePrefix : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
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
        write("user.reg",
              "WINE REGISTRY Version 2\r\n"
              "[Software\\\\Wine\\\\Fonts] 1700000000\r\n"
              "\"Face\"=\"Tahoma\"\r\n");
        WineRegistry::setPrefixOverride(dir_.path());
    }
    void TearDown() override { WineRegistry::setPrefixOverride(QString()); }

    void write(const char *name, const char *text)
    {
        QFile f(QDir(dir_.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir_;
};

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
        EXPECT_EQ(ReadRegString(c.root, QString::fromUtf8(c.key), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.key << " / " << c.value;
    }
}

TEST(ReadRegString, MissingPrefixGivesErr)
{
    QTemporaryDir dir;
    WineRegistry::setPrefixOverride(dir.filePath(QStringLiteral("nothing-here")));
    EXPECT_EQ(ReadRegString(TRegRoot::HKEY_LOCAL_MACHINE, QStringLiteral("Software"), QStringLiteral("x")),
              QStringLiteral("ERR"));
    WineRegistry::setPrefixOverride(QString());
}

TEST(ReadRegString, GarbageHiveGivesErrNotACrash)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("system.reg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray junk;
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
    const QString exe = QCoreApplication::applicationFilePath();
    const QString v = GetFileVersionString(exe);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(v).hasMatch()) << v.toStdString();
    EXPECT_EQ(v, ProgramVersionString());
    // Any existing file reports the same version.
    QTemporaryDir dir;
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
    uint16_t a = 7, b = 7, c = 7, d = 7;
    EXPECT_FALSE(GetFileVersion(missing, a, b, c, d));
    EXPECT_EQ(a, 7);  // outputs untouched
}

// ---------------------------------------------------------------- files

TEST(IsFileInUse, Table)
{
    QTemporaryDir dir;
    auto make = [&](const char *name) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return p;
    };
    const QString normal = make("normal.mul");
    const QString readOnly = make("readonly.mul");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString locked = make("locked.mul");

    EXPECT_FALSE(IsFileInUse(dir.filePath(QStringLiteral("missing.mul"))));
    EXPECT_FALSE(IsFileInUse(QString()));
    EXPECT_FALSE(IsFileInUse(dir.path()));  // a folder is no file
    EXPECT_FALSE(IsFileInUse(normal));
    EXPECT_TRUE(IsFileInUse(readOnly));

    const int fd = ::open(QFile::encodeName(locked).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileInUse(locked));
    ::close(fd);
    EXPECT_FALSE(IsFileInUse(locked));
    EXPECT_FALSE(IsFileInUse(normal));  // the test left no lock behind
}

TEST(GetFileSizeOf, SizeAndMissing)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.bin"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1234, 'x'));
    f.close();
    EXPECT_EQ(GetFileSizeOf(p), 1234);
    EXPECT_EQ(GetFileSizeOf(dir.filePath(QStringLiteral("b.bin"))), 0);
}

// ---------------------------------------------------------------- strings

TEST(RepeatString, Table)
{
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), -3), QString());
    EXPECT_EQ(RepeatString(QString(), 5), QString());
    EXPECT_EQ(RepeatString(QStringLiteral("\t"), 2), QStringLiteral("\t\t"));
}

TEST(IsValidFileName, Table)
{
    EXPECT_TRUE(IsValidFileName(QString()));
    EXPECT_TRUE(IsValidFileName(QStringLiteral("items.scp")));
    EXPECT_TRUE(IsValidFileName(QStringLiteral("Grüße & (1).scp")));
    for (const char *bad : {"a\\b", "a/b", "c:", "*.scp", "a?", "a\"b", "<a", "a>", "a|b"})
        EXPECT_FALSE(IsValidFileName(QString::fromLatin1(bad))) << bad;
}

TEST(GetWordAt, Table)
{
    struct Case {
        const char *line;
        int pos;
        const char *word;
    };
    const QString line = QStringLiteral("SERV.NEWITEM i_gold");
    const Case cases[] = {
        {"SERV.NEWITEM i_gold", 0, "SERV"},
        {"SERV.NEWITEM i_gold", 1, "SERV"},
        {"SERV.NEWITEM i_gold", 4, "SERV"},
        {"SERV.NEWITEM i_gold", 5, "NEWITEM"},   // the full stop
        {"SERV.NEWITEM i_gold", 6, "NEWITEM"},
        {"SERV.NEWITEM i_gold", 12, "NEWITEM"},
        {"SERV.NEWITEM i_gold", 13, "i_gold"},   // the blank
        {"SERV.NEWITEM i_gold", 19, "i_gold"},
        {"SERV.NEWITEM i_gold", 99, "i_gold"},   // beyond the end
        {"", 3, ""},
        {"f(x)", 2, "x"},
        {"a==b", 2, ""},                         // delimiter after delimiter
        {"IF (<EVAL {1 2}>)", 5, "EVAL"},
        {"tag.m\xc3\xbc" "ller=1", 6, "müller"}, // umlauts are word characters
        {"a\tb c", 1, "a\tb"},                   // so are control characters
        {"(a)&(b)", 0, ""},                      // 0 does not look at the first character
        {"(a)&(b)", 1, "a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetWordAt(QString::fromUtf8(c.line), c.pos), QString::fromUtf8(c.word))
            << c.line << " @" << c.pos;
    for (int p = 6; p <= 12; ++p)
        EXPECT_EQ(GetWordAt(line, p), QStringLiteral("NEWITEM")) << p;
}

TEST(TryStrToInt, Table)
{
    struct Case {
        const char *text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"10", true, 10},         {"  10", true, 10},       {"10 ", false, 0},
        {"\t10", false, 0},       {"-5", true, -5},         {"+5", true, 5},
        {"$FF", true, 255},       {"$ff", true, 255},       {"0x1A", true, 26},
        {"0X1a", true, 26},       {"x10", true, 16},        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},  {"$100000000", false, 0}, {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
        {"", false, 0},           {"-", false, 0},          {"$", false, 0},
        {"0x", false, 0},         {"abc", false, 0},        {"1e3", false, 0},
        {"12abc", false, 0},      {"1 2", false, 0},        {"0", true, 0},
    };
    for (const Case &c : cases) {
        int32_t v = 12345;
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(StrToIntDef(QString::fromLatin1(c.text), -7), c.ok ? c.value : -7) << c.text;
    }
}

TEST(DelphiTrim, ControlCharactersGoToo)
{
    EXPECT_EQ(DelphiTrim(QStringLiteral("\t a b \x01\r\n")), QStringLiteral("a b"));
    EXPECT_EQ(DelphiTrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(DelphiTrimRight(QStringLiteral("  a \t")), QStringLiteral("  a"));
    EXPECT_EQ(DelphiTrim(QStringLiteral(" \t ")), QString());
    EXPECT_EQ(DelphiTrim(QStringLiteral("a b")), QStringLiteral("a b"));
    EXPECT_TRUE(DelphiTrim(QString()).isEmpty());
    EXPECT_EQ(DelphiTrim(QString::fromUtf8("\xc2\xa0x\xc2\xa0")), QString::fromUtf8("\xc2\xa0x\xc2\xa0"));
}
