#pragma once
// Pages without the main window: a host that records what the pages tell
// it, and a test fixture whose pages live in a plain MDI area of their own.
// The main window's fixture (tests/shell/FormTest.h) builds on it.

#include "TestSupport.h"

#include "base/SettingsStore.h"
#include "editor/PageHost.h"
#include "language/LanguageService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QMdiArea;
class TEd_Child;

// A page host without a window: new pages go into `area` (when set), which
// also answers for the active page and the open files; the rest does
// nothing, as for a page made without a host.
class FakePageHost : public TNullPageHost
{
public:
    QMdiArea *area = nullptr;

    // A page in `area` (none: a window of its own), shown, with the caption.
    static TEd_Child *makePage(TPageHost *host, QMdiArea *area, const QString &caption);

    TEd_Child *NewPage(const QString &caption) override;
    TEd_Child *ActivePage() const override;
    void ActivatePage(TEd_Child *page) override;
    bool IsFileOpen(const QString &fileName) const override;
};

// The services the program makes at its start, with the defaults, for a
// window or dialog a test builds on its own.  Declare it before what uses it.
struct TestServices {
    TSettingsStore settings;
    TLanguageService language{settings};
};

// Pages for one test: program folder, script folder, dialog answers and
// settings are the test's own (the host's settings store, made with the
// defaults, backups and autosave off; its language service starts empty).
// Pages made with newPage()/open() live in an MDI area shown as a window of
// its own, with a FakePageHost.
class PageTest : public ::testing::Test
{
protected:
    PageTest();
    ~PageTest() override;
    void SetUp() override;
    void TearDown() override;

    // Lets queued events and deferred deletions run.
    static void settle() { settleEvents(); }
    // A new empty page, shown and active.
    TEd_Child *newPage(const QString &caption);
    // Opens a file in a new page and lets the page settle; null (and no
    // page) when it cannot be opened.
    TEd_Child *open(const QString &path);
    // The window holding the pages (made on first use).
    QMdiArea *area();
    // A file of the test's scripts folder.
    QString path(const QString &name) const;
    QString write(const QString &name, const QByteArray &bytes) const;
    // The bytes of a file; "<unreadable>" when it cannot be read.
    static QByteArray read(const QString &path) { return ReadTestFile(path); }
    // One key pressed and released in a page's editor.
    static void key(TEd_Child *p, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString &text = {});
    // Text typed into a page's editor, one key per character.
    static void type(TEd_Child *p, const QString &text);

    TempProgramDir dir_;
    QTemporaryDir files_;
    DialogScript dialogs_;
    // The test's settings record and its language service, both the
    // host's; setUpSettings() changes the record without a signal, as if
    // it had been read from "Pendrake.ini".
    const TSettings &settings() const { return host_.SettingsStore().current(); }
    SetUpSettings setUpSettings() { return SetUpSettings(host_.SettingsStore()); }
    TLanguageService &language() { return host_.Language(); }

    FakePageHost host_;

private:
    std::unique_ptr<QMdiArea> area_;
};
