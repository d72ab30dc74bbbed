// Saving pages where the file system is in the way: symbolic links and
// read-only files and folders.  Real files in a temporary folder; where the
// tests run as root (who may write anywhere) the folder tests run as the
// plain user "nobody".

#include "PageFixture.h"

#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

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

constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

// The page saves through the file module, whose tests hold what a write
// keeps (links, modes and owners, writes in place): through a symbolic link
// the link stays, its target keeps its mode, the backup beside the link is
// a real file.
TEST_F(PageSaving, SaveGoesThroughTheFileModule)
{
    setUpSettings()->Backup = true;
    QDir(files_.path()).mkpath("real");
    QDir(files_.path()).mkpath("scripts");
    const QString target = path("real/t.scp");
    const QString link = path("scripts/link.scp");
    writeFile(target, "old\r\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/t.scp"), link));

    TEd_Child *page = open(link);
    ASSERT_NE(page, nullptr);
    page->SetText(QStringLiteral("new\r\n"));
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(target), QByteArray("new\r\n"));
    EXPECT_EQ(QFile::permissions(target) & 0x7077, (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) & 0x7077);
    EXPECT_FALSE(QFileInfo(link + ".bak").isSymLink());
    EXPECT_EQ(read(link + ".bak"), QByteArray("old\r\n"));
    EXPECT_EQ(entries(path("real")), QStringList({"t.scp"}));
    EXPECT_EQ(page->State(), PageState::Saved);
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join('|').toStdString();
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
            EXPECT_FALSE(TDocumentService::SaveAs(*page->Document()));
        } else {
            EXPECT_FALSE(TDocumentService::Save(*page->Document()));
        }
        ASSERT_FALSE(dialogs_.requests().isEmpty());
        const QString text = dialogs_.requests().last().text;
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_EQ(read(p), QByteArray("alt"));
        EXPECT_EQ(entries(folder), QStringList({"fest.scp"}));
    }
}

// Another program changed the file since the page read or last saved it:
// "Speichern" asks before overwriting.  "Nein" keeps the page modified and
// the other program's bytes; "Ja" writes.  The page's own saves, and a save
// under another name, ask nothing of the kind.
TEST_F(PageSaving, FileChangedByAnotherProgramIsOverwrittenOnlyAfterAsking)
{
    const struct {
        const char *name;
        std::function<void(const QString &)> change;
    } cases[] = {
        {"written again, longer", [](const QString &p) { ASSERT_TRUE(WriteTestFile(p, "[ITEMDEF fremd, laenger]\r\n")); }},
        {"replaced by a file of the same length", [](const QString &p) {
             ASSERT_TRUE(WriteTestFile(p + ".neu", "[ITEMDEF fremd]\r\n"));
             ASSERT_TRUE(QFile::remove(p));
             ASSERT_TRUE(QFile::rename(p + ".neu", p));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype n = dialogs_.requests().size();
        const QString p = write("t.scp", "[ITEMDEF alt]\r\n");
        TEd_Child *page = open(p);
        ASSERT_NE(page, nullptr);
        TPageDocument &doc = *page->Document();
        page->SetText(QStringLiteral("[ITEMDEF mein]\r\n"));
        page->MarkModified();
        ASSERT_TRUE(TDocumentService::Save(doc));
        page->MarkModified();
        ASSERT_TRUE(TDocumentService::Save(doc));
        EXPECT_EQ(dialogs_.requests().size(), n) << dialogs_.texts().join('|').toStdString();

        c.change(p);
        const QByteArray theirs = read(p);
        page->MarkModified();
        dialogs_.answer(Dialogs::No);
        EXPECT_FALSE(TDocumentService::Save(doc));
        ASSERT_EQ(dialogs_.requests().size(), n + 1);
        const Dialogs::Request asked = dialogs_.requests()[n];
        EXPECT_EQ(asked.kind, Dialogs::Kind::Warning);
        EXPECT_EQ(asked.buttons, unsigned(Dialogs::Yes | Dialogs::No));
        EXPECT_EQ(asked.text.toStdString(),
                  QStringLiteral("Die Datei \"%1\" wurde außerhalb von Pendrake geändert. Trotzdem überschreiben?")
                      .arg(p)
                      .toStdString());
        EXPECT_EQ(read(p), theirs);
        EXPECT_EQ(page->State(), PageState::Modified);

        dialogs_.answer(Dialogs::Yes);
        EXPECT_TRUE(TDocumentService::Save(doc));
        EXPECT_EQ(read(p), QByteArray("[ITEMDEF mein]\r\n"));
        EXPECT_EQ(page->State(), PageState::Saved);
        // The file is the page's own again.
        page->MarkModified();
        EXPECT_TRUE(TDocumentService::Save(doc));
        EXPECT_EQ(dialogs_.requests().size(), n + 2);

        // Saved under another name that exists: only the question about
        // that file.
        const QString other = write("anders.scp", "[ITEMDEF anders]\r\n");
        c.change(p);
        dialogs_.answerText(other).answer(Dialogs::Yes);
        EXPECT_TRUE(TDocumentService::SaveAs(doc));
        ASSERT_EQ(dialogs_.requests().size(), n + 4);
        EXPECT_EQ(dialogs_.requests()[n + 3].text, QStringLiteral("Datei existiert bereits.\nSoll die Datei überschrieben werden?"));
        EXPECT_EQ(read(other), QByteArray("[ITEMDEF mein]\r\n"));
        page->MarkModified();
        EXPECT_TRUE(TDocumentService::Save(doc));
        EXPECT_EQ(dialogs_.requests().size(), n + 4);

        page->SetState(PageState::Saved);
        page->close();
        settle();
    }
}

// A file that can only be written in place (its folder takes no new file)
// is saved like any other: the file holds the text, the page is saved, and
// nothing is left beside the file or in the recovery folder.
TEST_F(PageSaving, FileInAReadOnlyFolderIsSavedInPlace)
{
    // The copy of the old bytes goes into the program folder's recovery
    // folder, which the plain user may write.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                       | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    const QString folder = sharedFolder("ro");
    const QString p = folder + "/t.scp";
    writeFile(p, "[ITEMDEF alt]\r\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                          | QFile::ReadOther | QFile::WriteOther);
    ASSERT_TRUE(QFile::setPermissions(folder, kReadOnlyFolder));
    TEd_Child *page = open(p);
    ASSERT_NE(page, nullptr);
    page->SetText(QStringLiteral("[ITEMDEF neu]\r\n"));
    page->MarkModified();
    {
        PlainUser user;
        EXPECT_TRUE(TDocumentService::Save(*page->Document())) << dialogs_.texts().join('|').toStdString();
    }
    EXPECT_EQ(read(p), QByteArray("[ITEMDEF neu]\r\n"));
    EXPECT_EQ(page->State(), PageState::Saved);
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));
    EXPECT_EQ(entries(dir_.file("Wiederherstellung")), QStringList());
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join('|').toStdString();
}
