/*
 * Sets up editor pages for tests without the main window. FakePageHost creates TEd_Child pages in
 * a QMdiArea that PageTest creates lazily on the first area() call. PageTest then writes files
 * into its own test directory, opens them as pages and drives each page's SynEdit1 with synthetic
 * key events. SetUp turns off backup and autosave. TearDown marks every page saved and answers any
 * dialog with No before it destroys the area, so closing never blocks a run.
 */
#include "PageFixture.h"

#include "base/Paths.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>

TEd_Child *FakePageHost::makePage(TPageHost *host, QMdiArea *area, const QString &caption)
{
    auto *page = new TEd_Child(host);
    if (area)
        area->addSubWindow(page);
    page->SetUntitledName(caption);
    page->show();
    return page;
}

TEd_Child *FakePageHost::NewPage(const QString &caption)
{
    return makePage(this, area, caption);
}

TEd_Child *FakePageHost::ActivePage() const
{
    // Returns null without an area, or when the active subwindow is not a TEd_Child.
    return area ? qobject_cast<TEd_Child *>(area->activeSubWindow()) : nullptr;
}

void FakePageHost::ActivatePage(TEd_Child *page)
{
    if (area)
        area->setActiveSubWindow(page);
}

bool FakePageHost::IsFileOpen(const QString &fileName) const
{
    if (!area)
        return false;
    for (QMdiSubWindow *w : area->subWindowList()) {
        auto *p = qobject_cast<TEd_Child *>(w);
        // Pages that are closing are skipped, and file names are compared without regard to case.
        if (p && !p->isClosing() && p->FileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

PageTest::PageTest() = default;
PageTest::~PageTest() = default;

void PageTest::SetUp()
{
    // Backup and autosave are off, so the tests write nothing except the files they create
    // themselves.
    setUpSettings()->Backup = false;
    setUpSettings()->Autosave = false;
}

void PageTest::TearDown()
{
    if (area_) {
        // The pages go without save questions.
        for (QMdiSubWindow *w : area_->subWindowList()) {
            if (auto *p = qobject_cast<TEd_Child *>(w))
                p->SetState(PageState::Saved);
        }
        // The scripted default answer No stays in force only while area_ is destroyed and the
        // pending events are processed.
        DialogScript quiet;
        quiet.setDefault(Dialogs::Answer{Dialogs::No, {}});
        area_.reset();
        settle();
    }
    // Clears the host's pointer, so it no longer refers to an area that has been destroyed.
    host_.area = nullptr;
}

QMdiArea *PageTest::area()
{
    if (!area_) {
        // The area is created on first use and shared by every page of the test; the host gets its
        // pointer at the same time.
        area_ = std::make_unique<QMdiArea>();
        area_->setObjectName(QStringLiteral("TestPages"));
        area_->resize(800, 600);
        area_->show();
        host_.area = area_.get();
    }
    return area_.get();
}

TEd_Child *PageTest::newPage(const QString &caption)
{
    TEd_Child *page = FakePageHost::makePage(&host_, area(), caption);
    area()->setActiveSubWindow(page);
    settle();
    return page;
}

TEd_Child *PageTest::open(const QString &path)
{
    TEd_Child *page = newPage(FilePart(path));
    // On a load failure the page is set back to New and closed at once, so callers must expect
    // nullptr.
    if (!TDocumentService::LoadFile(*page->Document(), path)) {
        page->SetState(PageState::New);
        page->close();
        settle();
        return nullptr;
    }
    settle();
    return page;
}

QString PageTest::path(const QString &name) const
{
    return QDir(files_.path()).filePath(name);
}

QString PageTest::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = path(name);
    EXPECT_TRUE(WriteTestFile(p, bytes));
    return p;
}

// Sends a press and then a release straight to the page's SynEdit1, bypassing focus handling.
void PageTest::key(TEd_Child *p, int qtKey, Qt::KeyboardModifiers mods, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(p->SynEdit1, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(p->SynEdit1, &up);
}

void PageTest::type(TEd_Child *p, const QString &text)
{
    // Sends each character as its own press and release with key code 0, with the character
    // carried only in the event text.
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(p->SynEdit1, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(p->SynEdit1, &up);
    }
}
