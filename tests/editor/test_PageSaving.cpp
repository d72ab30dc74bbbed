// Saving pages where the file system is in the way: symbolic links, files
// owned by others, read-only folders and writes that fail half-way.  Real
// files in a temporary folder; where the tests run as root (who may write
// anywhere) the folder tests run as the plain user "nobody".

#include "PageFixture.h"

#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class PageSaving : public PageTest
{
protected:

    // A folder everybody may enter (the test's own temporary folders are
    // its owner's only).
    QString sharedFolder(const QString &name)
    {
        QFile::setPermissions(shared_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                  | QFile::ExeOther);
        const QString p = QDir(shared_.path()).filePath(name);
        QDir().mkpath(p);
        return p;
    }

    static void writeFile(const QString &p, const QByteArray &bytes, QFile::Permissions perms)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(QFile::setPermissions(p, perms));
    }

    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                      QDir::Name);
    }

    void TearDown() override
    {
        // Writable again, so that the folder can go.
        for (const QString &e : entries(shared_.path()))
            QFile::setPermissions(QDir(shared_.path()).filePath(e), QFile::ReadOwner | QFile::WriteOwner
                                                                       | QFile::ExeOwner);
        PageTest::TearDown();
    }

    QTemporaryDir shared_;
};

constexpr QFile::Permissions kEveryoneWrites = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                               | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

TEST_F(PageSaving, SymbolicLinkStaysALinkAndItsBackupIsARealCopy)
{
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "Backup on" : "Backup off");
        setUpSettings()->Backup = backup;
        const QString base = backup ? QStringLiteral("on") : QStringLiteral("off");
        QDir(files_.path()).mkpath(base + "/real");
        QDir(files_.path()).mkpath(base + "/scripts");
        const QString target = path(base + "/real/t.scp");
        const QString link = path(base + "/scripts/link.scp");
        writeFile(target, "old\r\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        ASSERT_TRUE(QFile::link(QStringLiteral("../real/t.scp"), link));

        TEd_Child *page = open(link);
        ASSERT_NE(page, nullptr);
        page->SetText(QStringLiteral("new\r\n"));
        page->MarkModified();
        ASSERT_TRUE(page->Save());
        page->SetText(QStringLiteral("newer\r\n"));
        page->MarkModified();
        ASSERT_TRUE(page->Save());

        // The link still points at the target, which holds the text.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        EXPECT_EQ(read(target), QByteArray("newer\r\n"));
        EXPECT_EQ(QFile::permissions(target) & 0x7077,  // owner, group, others
                  (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) & 0x7077);
        if (backup) {
            // The backup beside the link is a file with the text before the
            // last save.
            EXPECT_FALSE(QFileInfo(link + ".bak").isSymLink());
            EXPECT_EQ(read(link + ".bak"), QByteArray("new\r\n"));
            EXPECT_EQ(entries(path(base + "/scripts")), QStringList({"link.scp", "link.scp.bak"}));
        } else {
            EXPECT_EQ(entries(path(base + "/scripts")), QStringList({"link.scp"}));
        }
        EXPECT_EQ(entries(path(base + "/real")), QStringList({"t.scp"}));
        EXPECT_EQ(page->State(), PageState::Saved);
        page->close();
        settle();
    }
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join('|').toStdString();
}

TEST_F(PageSaving, SaveKeepsModeOwnerAndGroup)
{
    // Group-writable with the set-group-id bit, as shared script folders
    // have it; owned by someone else where the tests may hand it over.
    const QString p = path("shared.scp");
    writeFile(p, "A", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    const QByteArray name = QFile::encodeName(p);
    ASSERT_EQ(::chmod(name.constData(), 02660), 0);
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        const passwd *pw = ::getpwnam("nobody");
        ASSERT_NE(pw, nullptr);
        uid = pw->pw_uid;
        gid = pw->pw_gid;
        ASSERT_EQ(::chown(name.constData(), uid, gid), 0);
        ASSERT_EQ(::chmod(name.constData(), 02660), 0);
    }
    for (const bool backup : {false, true}) {
        setUpSettings()->Backup = backup;
        TEd_Child *page = open(p);
        page->SetText(backup ? QStringLiteral("C") : QStringLiteral("B"));
        page->MarkModified();
        ASSERT_TRUE(page->Save());
        struct stat st;
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 02660u);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
    }
    EXPECT_EQ(read(p), QByteArray("C"));
    EXPECT_EQ(read(p + ".bak"), QByteArray("B"));
}

TEST_F(PageSaving, WritableFileInAReadOnlyFolderIsSavedInPlace)
{
    setUpSettings()->Backup = true;
    const QString folder = sharedFolder("ro");
    const QString p = folder + "/t.scp";
    writeFile(p, "[ITEMDEF alt]\r\nNAME=ein langer alter Text\r\n", kEveryoneWrites);
    const ino_t inode = inodeOf(p);
    ASSERT_TRUE(QFile::setPermissions(folder, kReadOnlyFolder));

    PlainUser user;
    TEd_Child *page = open(p);
    ASSERT_NE(page, nullptr);
    // Shorter than before: nothing of the old text may stay at the end.
    page->SetText(QStringLiteral("[ITEMDEF neu]\r\n"));
    page->MarkModified();
    EXPECT_TRUE(page->Save());
    EXPECT_EQ(read(p), QByteArray("[ITEMDEF neu]\r\n"));
    EXPECT_EQ(inodeOf(p), inode);
    EXPECT_EQ(page->State(), PageState::Saved);
    // The backup cannot be made in this folder: said so, and nothing else is
    // left there.
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(p));
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));

    // Longer than before, and with a character Windows-1252 lacks.
    setUpSettings()->Backup = false;
    page->SetText(QStringLiteral("[ITEMDEF neu]\r\nNAME=Łódź und noch viel mehr Text als vorher\r\n"));
    page->MarkModified();
    EXPECT_TRUE(page->Save());
    EXPECT_EQ(read(p), QByteArray("[ITEMDEF neu]\r\nNAME=\xC5\x81\xC3\xB3\x64\xC5\xBA und noch viel mehr Text als vorher\r\n"));
    EXPECT_EQ(page->Format().encoding, TextEncoding::Utf8);
    EXPECT_EQ(dialogs_.requests().size(), 1);
}

TEST_F(PageSaving, FailedWriteInPlaceGivesTheOldBytesBack)
{
    const QString folder = sharedFolder("ro");
    const QString p = folder + "/t.scp";
    const QByteArray old = "[ITEMDEF alt]\r\nNAME=alt\r\n";
    writeFile(p, old, kEveryoneWrites);
    ASSERT_TRUE(QFile::setPermissions(folder, kReadOnlyFolder));

    PlainUser user;
    TEd_Child *page = open(p);
    ASSERT_NE(page, nullptr);
    page->SetText(QStringLiteral("[ITEMDEF neu]\r\n") + QString(8000, QLatin1Char('x')));
    page->MarkModified();
    {
        // The disk takes only the first 4 KB of the new text.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(page->Save());
    }
    EXPECT_EQ(read(p), old);
    EXPECT_EQ(page->State(), PageState::Modified);
    ASSERT_EQ(dialogs_.requests().size(), 1);
    const QString text = dialogs_.requests()[0].text;
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Error);
    EXPECT_TRUE(text.contains(QStringLiteral("Die Datei ist zu groß für den Datenträger."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Die Datei auf dem Datenträger ist unverändert."))) << text.toStdString();
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));
}

TEST_F(PageSaving, FailedSaveNamesWhatIsInTheWay)
{
    const QString folder = sharedFolder("ro");
    const QString p = folder + "/fest.scp";
    writeFile(p, "alt", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(QFile::setPermissions(folder, kReadOnlyFolder));

    PlainUser user;
    const struct {
        const char *target;
        QString reason;
    } cases[] = {
        // Save: the file itself is read-only.
        {nullptr, QStringLiteral("Die Datei ist schreibgeschützt (keine Schreibberechtigung für die Datei).")},
        // Save as a new file in the read-only folder.
        {"neu.scp", QStringLiteral("Keine Schreibberechtigung im Ordner \"%1\".").arg(folder)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target ? c.target : "fest.scp");
        TEd_Child *page = open(p);
        ASSERT_NE(page, nullptr);
        page->SetText(QStringLiteral("neu"));
        page->MarkModified();
        if (c.target) {
            dialogs_.answerText(folder + '/' + c.target);
            EXPECT_FALSE(page->SaveAs());
        } else {
            EXPECT_FALSE(page->Save());
        }
        ASSERT_FALSE(dialogs_.requests().isEmpty());
        const QString text = dialogs_.requests().last().text;
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_EQ(read(p), QByteArray("alt"));
        EXPECT_EQ(entries(folder), QStringList({"fest.scp"}));
    }
}
