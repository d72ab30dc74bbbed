// A page takes its editor settings from its host's settings store and
// follows every record applied there; the line-number box, which counts at
// once, waits for the next ApplyPrefs.

#include "PageFixture.h"

#include "base/SettingsStore.h"
#include "editor/Completion.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

class PageSettings : public PageTest
{
};

TEST_F(PageSettings, OpenPagesFollowTheAppliedRecord)
{
    setUpSettings()->Tabweite = 3;
    setUpSettings()->Zeilennum = false;
    TEd_Child *a = newPage(QStringLiteral("a"));
    TEd_Child *b = newPage(QStringLiteral("b"));
    EXPECT_EQ(a->TabWidth(), 3);
    EXPECT_FALSE(a->SynEdit1->marginLineNumbers(0));

    TSettings s = host_.SettingsStore().current();
    s.Tabweite = 6;
    s.Zeilennum = true;
    s.Linestate = true;
    s.ShortkeyAC = QStringLiteral("Strg+J");
    host_.SettingsStore().apply(s);
    for (TEd_Child *p : {a, b}) {
        EXPECT_EQ(p->TabWidth(), 6) << p->Caption().toStdString();
        EXPECT_TRUE(p->SynEdit1->marginLineNumbers(0));
        EXPECT_TRUE(p->SynEdit1->SendScintilla(QsciScintilla::SCI_GETCARETLINEVISIBLE));
    }
    // The shortcuts every page answers to came along.
    EXPECT_EQ(language().AcShortCut(), QKeySequence(Qt::CTRL | Qt::Key_J));

    // The line-number box: the page keeps what it shows until asked.
    host_.SettingsStore().setLineNumbers(false);
    EXPECT_TRUE(a->SynEdit1->marginLineNumbers(0));
    a->ApplyPrefs();
    EXPECT_FALSE(a->SynEdit1->marginLineNumbers(0));
    EXPECT_TRUE(b->SynEdit1->marginLineNumbers(0));
}

// A page made without a host has settings of its own (the defaults); the
// test's store does not reach it.
TEST_F(PageSettings, PageWithoutHostHasItsOwnDefaults)
{
    setUpSettings()->Tabweite = 7;
    TEd_Child alone;
    EXPECT_NE(&alone.settingsStore(), &host_.SettingsStore());
    EXPECT_EQ(alone.settings().Tabweite, TSettings().Tabweite);
    TSettings s = host_.SettingsStore().current();
    s.Tabweite = 5;
    host_.SettingsStore().apply(s);
    EXPECT_EQ(alone.TabWidth(), 8);   // no width set: the editor's default
}

} // namespace
