#include "base/SettingsStore.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

// A store starts with the record's defaults; apply() takes the
// preferences' part and announces it once, to readers that then see the new
// values.
TEST(SettingsStore, ApplyTakesThePreferencesAndTellsOnce)
{
    TSettingsStore store;
    EXPECT_EQ(store.current().Tabweite, TSettings().Tabweite);
    EXPECT_TRUE(store.current().Fontname.isEmpty());

    int told = 0;
    int tabAtSignal = -1;
    QObject::connect(&store, &TSettingsStore::changed, [&] {
        ++told;
        tabAtSignal = store.current().Tabweite;
    });

    TPrefsSettings s = store.current();
    s.Tabweite = 4;
    s.Fontname = QStringLiteral("Courier New");
    s.Prg[9] = QStringLiteral("/bin/tool");
    store.apply(s);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(tabAtSignal, 4);   // the readers see the new record
    EXPECT_EQ(store.current().Fontname, QStringLiteral("Courier New"));
    EXPECT_EQ(store.current().Prg[9], QStringLiteral("/bin/tool"));

    // The copy a dialog edits is its own until applied.
    s.Tabweite = 7;
    EXPECT_EQ(store.current().Tabweite, 4);
}

// Applying what is in force already announces nothing: a dialog closed
// with "OK" and no change restyles no page and rebuilds no menu.  Any one
// field that differs is announced.
TEST(SettingsStore, AnUnchangedRecordAnnouncesNothing)
{
    TSettingsStore store;
    TSettings start;
    start.Tabweite = 4;
    start.Fontname = QStringLiteral("Courier New");
    start.PrgName.fill(QStringLiteral("Kein Name"));
    store.load(start);
    QSignalSpy changed(&store, &TSettingsStore::changed);

    store.apply(store.current());
    store.apply(TPrefsSettings(start));
    EXPECT_EQ(changed.count(), 0);

    const std::function<void(TPrefsSettings &)> edits[] = {
        [](TPrefsSettings &p) { p.Tabweite = 5; },
        [](TPrefsSettings &p) { p.Fontname = QStringLiteral("Courier"); },
        [](TPrefsSettings &p) { p.Zeilennum = true; },
        [](TPrefsSettings &p) { p.ShortkeyAIO = QStringLiteral("Strg+Q"); },
        [](TPrefsSettings &p) { p.PrgParam[9] = QStringLiteral("%F"); },
        [](TPrefsSettings &p) { p.UODir = QStringLiteral("/uo"); },
    };
    for (const auto &edit : edits) {
        TPrefsSettings p = store.current();
        edit(p);
        changed.clear();
        store.apply(p);
        EXPECT_EQ(changed.count(), 1);
        store.apply(p);   // the same again
        EXPECT_EQ(changed.count(), 1);
    }
}

// The window and session values change silently through their setters and
// survive an apply of the preferences; the record read at the start is
// taken without a word.
TEST(SettingsStore, SessionValuesChangeSilentlyAndSurviveApply)
{
    TSettingsStore store;
    QSignalSpy changed(&store, &TSettingsStore::changed);
    QSignalSpy lines(&store, &TSettingsStore::lineNumbersChanged);
    TSettings read;
    read.Tabweite = 3;
    read.NOPM = true;
    store.load(read);
    const TPrefsSettings dialogCopy = store.current();   // the dialog opens

    TPendrake_FTP ftp;
    ftp.Host = QStringLiteral("ftp.example.org");
    ftp.Port = 2121;
    store.setFtp(ftp);
    store.setInfo(true);
    store.setChildState(TWindowState::wsMaximized);
    store.setArtControlPresent(true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(lines.count(), 0);

    TPrefsSettings p = dialogCopy;
    p.Tabweite = 6;
    store.apply(p);   // the dialog applies
    EXPECT_EQ(changed.count(), 1);
    const TSettings &s = store.current();
    EXPECT_EQ(s.Tabweite, 6);
    EXPECT_EQ(s.FTP.Host, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(s.FTP.Port, 2121);
    EXPECT_TRUE(s.Info);
    EXPECT_EQ(s.ChildState, TWindowState::wsMaximized);
    EXPECT_TRUE(s.ArtControlPresent);
    EXPECT_TRUE(s.NOPM);
}

// "Zeilennummern" counts at once, with a signal of its own; the pages take
// it at the next apply, even when the applied record holds nothing else new.
TEST(SettingsStore, LineNumbersCountAtOnceAndReachTheNextApply)
{
    TSettingsStore store;
    QSignalSpy changed(&store, &TSettingsStore::changed);
    QSignalSpy lines(&store, &TSettingsStore::lineNumbersChanged);
    TPrefsSettings copy = store.current();   // the dialog opens

    store.setLineNumbers(true);   // the box is clicked
    copy.Zeilennum = true;
    EXPECT_TRUE(store.current().Zeilennum);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_TRUE(lines.at(0).at(0).toBool());
    store.setLineNumbers(true);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_EQ(changed.count(), 0);

    store.apply(copy);   // "Übernehmen" with no other change
    EXPECT_EQ(changed.count(), 1);
    store.apply(copy);
    EXPECT_EQ(changed.count(), 1);

    // Clicked on and off again before applying: nothing to tell.
    store.setLineNumbers(false);
    store.setLineNumbers(true);
    store.apply(copy);
    EXPECT_EQ(changed.count(), 1);
}

// Two stores are two programs' worth of settings: nothing is shared.
TEST(SettingsStore, StoresAreIndependent)
{
    TSettingsStore a, b;
    a.setInfo(true);
    TPrefsSettings s;
    s.Tabweite = 3;
    int toldB = 0;
    QObject::connect(&b, &TSettingsStore::changed, [&] { ++toldB; });
    a.apply(s);
    EXPECT_EQ(b.current().Tabweite, TSettings().Tabweite);
    EXPECT_FALSE(b.current().Info);
    EXPECT_EQ(toldB, 0);
}
