#include "base/SettingsStore.h"

#include <gtest/gtest.h>

// A store starts with the record's defaults; apply() replaces the whole
// record and announces it once; edit() changes in place without a word.
TEST(SettingsStore, ApplyReplacesTheRecordAndTellsOnce)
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

    TSettings s = store.current();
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

    store.edit().ChildState = TWindowState::wsMaximized;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.current().ChildState, TWindowState::wsMaximized);
}

// Two stores are two programs' worth of settings: nothing is shared.
TEST(SettingsStore, StoresAreIndependent)
{
    TSettingsStore a, b;
    a.edit().Autosave = true;
    TSettings s;
    s.Tabweite = 3;
    int toldB = 0;
    QObject::connect(&b, &TSettingsStore::changed, [&] { ++toldB; });
    a.apply(s);
    EXPECT_EQ(b.current().Tabweite, TSettings().Tabweite);
    EXPECT_EQ(toldB, 0);
}
