#pragma once
// The main window for a test: only the tests of the shell build it.

#include "PageFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TEd_Child;
class TForm1;

// A main window built offscreen for one test, as the program builds it but
// without the start-up loader: program folder, Wine prefix and settings are
// the test's own and restored afterwards; the window goes without save
// questions, as the pages of PageTest do.  The helpers for files, keys and
// dialogs are those of the pages without a window (PageTest).
class FormTest : public PageTest
{
protected:
    // How SetUp leaves the window.  Ready: shown, with its dialog windows,
    // the start-up loader stopped, the start panel hidden, backups and
    // autosave off.  Starting: as the program has it before the loader's
    // first run: not yet shown, without dialog windows; loader, start panel
    // and settings as the window made them.
    enum class Start { Ready, Starting };
    explicit FormTest(Start start = Start::Ready);
    ~FormTest() override;
    void SetUp() override;
    void TearDown() override;

    // Opens a file as the open command does and lets the page settle; null
    // when it cannot be opened.
    TEd_Child *open(const QString &path);

    // A named part of the window (menu, bar, panel, list ...) as automation
    // finds it, through the window's index of its parts; fails the test when
    // the window has no part of that name and type.
    template <class T> T *part(const char *name) const
    {
        T *p = dynamic_cast<T *>(ownPart(name));
        EXPECT_NE(p, nullptr) << "no part " << name << " of that type";
        return p;
    }
    QObject *ownPart(const char *name) const;

    QTemporaryDir prefix_;
    std::unique_ptr<TForm1> form_;

private:
    Start start_;
};

// A named part of a main window a test made itself (see FormTest::part);
// fails the test when it has no part of that name and type.
QObject *windowPart(const TForm1 &form, const char *name);
template <class T> T *partOf(const TForm1 &form, const char *name)
{
    T *p = dynamic_cast<T *>(windowPart(form, name));
    EXPECT_NE(p, nullptr) << "no part " << name << " of that type";
    return p;
}

// The window's action of the command table's row `name` as the row says:
// caption, shortcut, hint (as tool tip), in each of its menus and bars and
// in no other.  A failure names the command.
void ExpectActionAsInTable(TForm1 &form, const char *name);

// Triggers the command of the table's row `name` through its action, as a
// click in a menu would, once the enabling is up to date: so the row's
// wiring to its handler is tested too.  Fails the test (and returns false)
// when the window has no such command or it is disabled.
bool TriggerCommand(TForm1 &form, const char *name);
