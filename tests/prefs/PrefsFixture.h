#pragma once
// What the preferences tests share: a host of their own with a small
// highlighter.

#include "TestSupport.h"

#include "language/ColourProfiles.h"
#include "language/LanguageService.h"
#include "language/FileListBox.h"
#include "language/SynUniSyn.h"
#include "prefs/PrefsHost.h"
#include "prefs/TPrefsscreen.h"
#include "base/SettingsStore.h"

#include <QListWidget>
#include <QStringList>
#include <deque>
#include <ostream>
#include <memory>
#include <optional>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Four keyword groups and three ranges, as in "Syntax.dat".
QStringList SmallSyntax();

class FakePrefsHost : public PrefsHost
{
public:
    FakePrefsHost();

    TSettingsStore &settingsStore() override { return Store; }
    TLanguageService &language() const override { return Language; }
    TSynUniSyn *highlighter() override { return &Syn; }
    TFileListBox *profileFileList() override { return &Files; }

    TSettingsStore Store;
    const TSettings &Live = Store.current();   // the record as it stands
    // Changes the record for the test, as if read from "Pendrake.ini".
    SetUpSettings setUp() { return SetUpSettings(Store); }
    mutable TLanguageService Language{Store};  // the completion shortcuts follow it
    TSynUniSyn Syn;
    TFileListBox Files;
    // "changed" for every change the store announced.
    QStringList Calls;
    // What the settings and the highlighter held when the store announced
    // its change (what the tools menu and the pages then take).
    TSettings SettingsAtPages;
    TColor FirstGroupColorAtPages = 0;
};

// The settings of a fresh "Pendrake.ini" (the reader's defaults).
TSettings DefaultSettings();

// The lines of a list.
QStringList lines(const QListWidget *list);

// Sends a key press and release to a widget.
void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {});
// Types text into a line edit as keys (without Enter).
void typeText(QWidget *w, const QString &text);

// A dialog with its host, built for one test.
class PrefsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Fills the dialog from the host and shows it (not modal).
    void open();

    TempProgramDir dir_;
    DialogScript dialogs_;
    std::unique_ptr<FakePrefsHost> host_;
    std::unique_ptr<TPrefsscreen> dlg_;
};
