// The command table: its check, and the window built from it.

#include "FormTest.h"

#include "shell/CommandIcons.h"
#include "shell/CommandTable.h"
#include "shell/MDITab.h"
#include "shell/TForm1.h"
#include "shell/WindowPageHost.h"
#include "shell/CommandController.h"

#include <QWidget>
#include <QAction>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Enable rule for the synthetic rows: on when at least one page is open.
bool page(const CommandContext &c) { return c.pageCount > 0; }

// Lists a menu or bar as names. A separator gives "-", a submenu gives the submenu's object name,
// and any other action gives its own object name. An unnamed action gives "?", so it still shows
// up in a failed comparison.
QStringList entries(QWidget *bar)
{
    QStringList out;
    for (QAction *a : bar->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->menu()->objectName();
        else if (!a->objectName().isEmpty())
            out << a->objectName();
        else
            out << QStringLiteral("?");
    }
    return out;
}

// The window tests of this file, with the window started Ready.
class CommandTableForm : public FormTest
{
};

} // namespace

// CheckCommandTable returns one text per problem. The list is empty when the rows, menu slots and
// widget rules fit together and every name they use exists according to the predicate.
TEST(CommandTable, CheckFindsWhatDoesNotFit)
{
    const QSet<QString> present = {"A", "B", "Box"};
    const auto exists = [&](const QString &n) { return present.contains(n); };
    // A has a caption, a place and an enable rule. B has neither caption nor place, which is
    // allowed because it is shown nowhere.
    const std::vector<TCommand> good = {
        {"A", "Eins", QKeySequence(), "", "", {{TMenuId::Datei, 100}}, page, nullptr},
        {"B", "", QKeySequence(), "", "", {}, nullptr, nullptr},   // invisible
    };
    // The slot "-" in the Tools menu needs no existing object.
    EXPECT_TRUE(CheckCommandTable(good, {{TMenuId::ToolBar, 100, "Box"}, {TMenuId::Tools, 900, "-"}},
                                  {{"Box", page}}, exists)
                    .isEmpty());

    struct Case {
        const char *title;
        std::vector<TCommand> commands;
        std::vector<TMenuSlot> menuSlots;
        std::vector<TWidgetRule> rules;
        const char *problem;
    };
    // Each case breaks one rule of the good table, and the check must report that rule's text.
    // contains() is used rather than equality because a broken table may produce more problems
    // than the one named. In the last case A already carries an enable function in its row, and
    // the expected text is "rule for A twice".
    const std::vector<Case> cases = {
        {"a name twice", {good[0], good[0]}, {}, {}, "command A twice"},
        {"a command without its action",
         {{"Druck", "Drucken", QKeySequence(), "", "", {{TMenuId::Datei, 100}}, page, nullptr}}, {}, {},
         "command Druck has no action"},
        {"a menu entry without a caption", {{"B", "", QKeySequence(), "", "", {{TMenuId::Datei, 1}}, nullptr, nullptr}},
         {}, {}, "command B shows without a caption"},
        {"a slot naming nothing", good, {{TMenuId::Datei, 120, "Gone"}}, {}, "menu slot Gone names nothing"},
        {"a rule for a widget that does not exist", good, {}, {{"FTPSave", page}}, "rule for FTPSave names no widget"},
        {"a widget rule for a command", good, {}, {{"A", page}}, "rule for A twice"},
    };
    for (const Case &c : cases) {
        const QStringList problems = CheckCommandTable(c.commands, c.menuSlots, c.rules, exists);
        EXPECT_TRUE(problems.contains(QString::fromLatin1(c.problem))) << c.title << ": "
                                                                       << problems.join(QLatin1Char('|')).toStdString();
    }
}

// In the live window a name counts as existing when it is an action or one of the window's own
// objects. After the check, every row is compared against the action the window built for it.
TEST_F(CommandTableForm, EveryRowBecomesAnActionInItsPlaces)
{
    EXPECT_TRUE(CheckCommandTable(CommandTable(), MenuSlots(), WidgetRules(), [this](const QString &n) {
                    return form_->action(n) || form_->ownObject(n);
                }).isEmpty());
    for (const TCommand &c : CommandTable())
        ExpectActionAsInTable(*form_, c.name);
}

// What the user reads and presses: caption, shortcut, hint and the menus and
// bars of the commands, pinned here once.  The window's tests read the table
// (ExpectActionAsInTable).
TEST(CommandTable, RowsCarryTheTextsKeysAndPlacesTheUserSees)
{
    using M = TMenuId;
    // One pinned row: name, caption, shortcut in portable text form, hint, and the menus in the
    // order the table lists its places.
    struct Row {
        const char *name, *caption, *key, *hint;
        std::vector<TMenuId> menus;
    };
    const Row rows[] = {
        // Documents.
        {"Neue_Seite", "Neue Seite", "Ctrl+N", "Neue Seite", {M::Datei, M::ToolBar}},
        {"Open_File", "Öffnen", "Ctrl+L", "Datei öffnen", {M::Datei, M::ToolBar}},
        {"FTPOpen", "Öffnen vom FTP", "", "Datei vom FTP laden", {M::Datei}},
        {"FTPSave", "Speichere auf FTP", "", "Datei auf FTP speichern", {M::Datei}},
        {"Save_File", "Speichern", "Ctrl+S", "Datei Speichern", {M::Datei, M::ToolBar, M::TabPopup}},
        {"SaveAs_File", "Speichern unter...", "", "", {M::Datei, M::TabPopup}},
        {"Close_Seite", "Seite Schließen", "", "Seite schließen", {M::Datei, M::TabPopup}},
        {"Close_all_ausser_ak_Datei", "Alles außer aktuelle Seite Schließen", "", "", {M::Datei, M::TabPopup}},
        {"Close_All_sides", "Alle Seiten schließen", "", "", {M::Datei}},
        {"Clear_Seite", "Seite Löschen", "", "", {M::TabPopup}},
        // Editing.
        {"EditCut1", "&Ausschneiden", "Ctrl+X", "", {M::Bearbeiten, M::EditorPopup, M::ToolBar}},
        {"EditCopy1", "&Kopieren", "Ctrl+C", "", {M::Bearbeiten, M::EditorPopup, M::ToolBar}},
        {"EditDelete1", "&Löschen", "", "", {M::Bearbeiten, M::EditorPopup}},
        {"EditPaste1", "&Einfügen", "Ctrl+V", "", {M::Bearbeiten, M::EditorPopup, M::ToolBar}},
        {"EditSelectAll1", "Alles &markieren", "Ctrl+A", "", {M::Bearbeiten, M::EditorPopup}},
        {"EditUndo1", "&Rückgängig", "Ctrl+Z", "", {M::Bearbeiten, M::EditorPopup, M::ToolBar}},
        {"EditRedo1", "Wiederrufen", "Ctrl+Shift+Z", "", {M::Bearbeiten, M::EditorPopup, M::ToolBar}},
        {"EditDeleteLine", "Zeile löschen", "Ctrl+E", "", {M::Bearbeiten}},
        {"UpperChar", "Großbuchstaben", "Alt+F5", "", {M::Bearbeiten, M::EditorPopup}},
        {"LowerChar", "Kleinbuchstaben", "Ctrl+F5", "", {M::Bearbeiten, M::EditorPopup}},
        {"FirstUpperChar", "Erstes Zeichen Groß", "F5", "", {M::Bearbeiten, M::EditorPopup}},
        {"Auskommentieren", "Auskommentieren", "Ctrl+.", "", {M::Bearbeiten, M::EditorPopup}},
        {"Entkommentieren", "Entkommentieren", "Ctrl+,", "", {M::Bearbeiten, M::EditorPopup}},
        {"Hex2Dec", "Hex -> Dec", "", "", {M::Bearbeiten, M::EditorPopup}},
        {"Dec2Hex", "Dec -> Hex", "", "", {M::Bearbeiten, M::EditorPopup}},
        {"GotoZeile", "Geh zu Zeile", "Ctrl+G", "", {M::Bearbeiten}},
        {"Suchen", "Su&chen...", "Ctrl+F", "", {M::Suchen}},
        {"Weitersuchen", "&Weitersuchen", "F3", "", {M::Suchen}},
        {"Ersetzen", "Ersetzen", "", "", {M::Suchen}},
        // Folds.
        {"Falten", "Falten", "", "", {M::Bearbeiten, M::EditorPopup}},
        {"Entfalten", "Entfalten", "", "", {M::Bearbeiten, M::EditorPopup}},
        {"All_Falten", "Alles Falten", "", "", {M::Bearbeiten, M::EditorPopup}},
        {"All_Entfalten", "Alles Entfalten", "", "", {M::Bearbeiten, M::EditorPopup}},
        // Script jobs.
        {"ScriptCheck", "Script Check", "", "Prüft das Script auf Fehler (Testversion)", {M::Script, M::ToolBar}},
        {"ScriptSort", "Script Sort", "", "Rückt den Scriptcode ein (Testversion)", {M::Script, M::ToolBar}},
        // Windows.
        {"WindowCascade1", "Ü&berlappend", "", "Überlappend", {M::Fenster, M::ToolBar}},
        {"WindowTileHorizontal1", "Hori&zontal anordnen", "", "Horizontal anordnen", {M::Fenster, M::ToolBar}},
        {"WindowTileVertical1", "&Vertikal anordnen", "", "Vertikal anordnen", {M::Fenster, M::ToolBar}},
        {"WindowMinimize", "Fenster Minimieren", "", "Fenster Minimieren", {M::Fenster}},
        {"MDI_Next", "Nächstes Fenster", "", "Nächstes Fenster", {M::Fenster}},
        {"MDI_Back", "Vorhergehendes Fenster", "", "Vorhergehendes Fenster", {M::Fenster}},
    };
    const auto &table = CommandTable();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const auto c = std::find_if(table.begin(), table.end(),
                                    [&](const TCommand &t) { return qstrcmp(t.name, r.name) == 0; });
        ASSERT_NE(c, table.end());
        EXPECT_STREQ(c->caption, r.caption);
        // Compared as text: QKeySequence::toString gives forms like "Ctrl+N", and an empty
        // sequence gives "", matching rows that have no key.
        EXPECT_EQ(c->shortcut.toString().toStdString(), r.key);
        EXPECT_STREQ(c->hint, r.hint);
        std::vector<TMenuId> menus;
        for (const TMenuPlace &p : c->places)
            menus.push_back(p.menu);
        // The order of the places matters, because the vectors are compared element by element.
        EXPECT_EQ(menus, r.menus);
    }
}

TEST_F(CommandTableForm, MenusInTheirOrderWithSeparatorsBetweenGroups)
{
    // Whole menus are compared, separators included, so a moved group or a lost separator fails.
    EXPECT_EQ(entries(part<QMenu>("Datei1")),
              QStringList({"Neue_Seite", "Open_File", "FTPOpen", "NeuOeffnen1", "-", "Save_File", "SaveAs_File", "FTPSave",
                           "-", "Close_Seite", "Close_all_ausser_ak_Datei", "Close_All_sides", "-", "DruckVorschau",
                           "DruckSettings", "Drucken", "-", "Pendrake_Close"}));
    EXPECT_EQ(entries(part<QMenu>("MDIPopUp")), QStringList({"Save_File", "SaveAs_File", "-", "Close_Seite",
                                                     "Close_all_ausser_ak_Datei", "-", "Clear_Seite"}));
    EXPECT_EQ(entries(part<QMenu>("EditFeldPopup")),
              QStringList({"EditUndo1", "EditRedo1", "-", "EditCut1", "EditCopy1", "EditPaste1", "EditDelete1",
                           "EditSelectAll1", "-", "UpperChar", "LowerChar", "FirstUpperChar", "-", "Auskommentieren",
                           "Entkommentieren", "Hex2Dec", "Dec2Hex", "-", "ScriptVorlagen2", "-", "Falten", "Entfalten",
                           "All_Falten", "All_Entfalten"}));
    EXPECT_EQ(entries(part<QMenu>("Hilfe1")), QStringList({"Links1", "-", "ShowInfoScreen"}));
    EXPECT_EQ(entries(part<QMenu>("Ansicht1")), QStringList({"ShowErrLog", "ShowTreeview"}));
    const QStringList bar = entries(part<QToolBar>("ToolBar1"));
    // For the tool bar, only the first five entries and the number of separators are pinned.
    EXPECT_EQ(bar.mid(0, 5), QStringList({"Neue_Seite", "Open_File", "Save_File", "ScriptCheck", "ScriptSort"}));
    EXPECT_EQ(bar.count(QStringLiteral("-")), 4);
}

// The tool bar shows icons, with the captions as tool tips, so that the
// whole bar, the quick search included, fits the window at its first size
// (717 pixels wide).  The icons come from the desktop's theme or, on a bare
// system such as this test's, from the program's own drawings.
TEST_F(CommandTableForm, ToolBarFitsTheFirstWindowSize)
{
    // Asserting the width guards against a window that refused the size, which would make the fit
    // check meaningless.
    form_->resize(717, 550);
    settle();
    ASSERT_EQ(form_->width(), 717);
    QToolBar *bar = part<QToolBar>("ToolBar1");
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    for (const char *name : {"SuchenLabel", "ComboBox1"}) {
        auto *w = qobject_cast<QWidget *>(form_->ownObject(QString::fromLatin1(name)));
        ASSERT_TRUE(w) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        // The right edge of each search widget, mapped into bar coordinates, must lie within the
        // bar.
        EXPECT_LE(w->mapTo(bar, QPoint(w->width(), 0)).x(), bar->width()) << name;
    }
    // Qt's tool bar shows its extension button, named qt_toolbar_ext_button, when its entries do
    // not fit, so a visible one means overflow.
    for (QToolButton *ext : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        EXPECT_FALSE(ext->isVisible()) << "the tool bar overflows";
    for (const TCommand &c : CommandTable()) {
        if (std::none_of(c.places.begin(), c.places.end(),
                         [](const TMenuPlace &p) { return p.menu == TMenuId::ToolBar; }))
            continue;
        SCOPED_TRACE(c.name);
        QAction *a = form_->action(QString::fromLatin1(c.name));
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->icon().isNull());
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        // The button keeps its caption (read out by screen readers); its
        // tool tip is the hint or else the caption.
        const QString caption = QString::fromUtf8(c.caption).remove(QLatin1Char('&'));
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->toolTip(), *c.hint ? QString::fromUtf8(c.hint) : caption);
        // Shown without an icon theme as well.
        const QString icon = QString::fromLatin1(c.icon);
        // An icon name must start with "SP_" or be one of the drawn names, so no tool bar icon
        // depends on a theme.
        EXPECT_TRUE(icon.startsWith(QLatin1String("SP_")) || DrawnCommandIconNames().contains(icon)) << c.icon;
    }
}

// Every drawn icon, at 16, 24 and 48 pixels, must have at least one transparent pixel and at least
// one that is not, so it is neither blank nor a filled square. An unknown name, and CommandIcon
// with a null and an empty argument, give a null icon.
TEST(CommandIcons, EveryDrawnIconShowsSomething)
{
    for (const QString &name : DrawnCommandIconNames()) {
        const QIcon icon = DrawnCommandIcon(name);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        // Something is drawn, and it is not just a filled square.
        for (int size : {16, 24, 48}) {
            const QImage img = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            int transparent = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    transparent += qAlpha(img.pixel(x, y)) == 0;
            EXPECT_GT(transparent, 0) << name.toStdString() << " " << size;
            EXPECT_LT(transparent, img.width() * img.height()) << name.toStdString() << " " << size;
        }
    }
    EXPECT_TRUE(DrawnCommandIcon(QStringLiteral("no-such-icon")).isNull());
    EXPECT_TRUE(CommandIcon(nullptr, QString()).isNull());
}

// A running job locks the side panel and the tool bar through the same
// enabling update as every command; the tab bar only when the job asks.
TEST_F(CommandTableForm, JobsLockTheWindowThroughTheEnablingUpdate)
{
    // Two rounds are run: first a job without tab locking, then one with it. The second round also
    // shows that the first left nothing locked after JobFinished.
    TEd_Child *p = form_->NewChild(QStringLiteral("a.scp"));
    for (bool tabs : {false, true}) {
        TPageJob job;
        job.title = QStringLiteral("Prüfe Script a.scp");
        job.lineCount = 10;
        job.locksTabs = tabs;
        form_->pageHost()->JobStarted(p, job);
        EXPECT_TRUE(form_->pageHost()->JobRunning());
        EXPECT_FALSE(part<QWidget>("Inspector")->isEnabled());
        EXPECT_FALSE(part<QToolBar>("ToolBar1")->isEnabled());
        EXPECT_EQ(part<TMDITab>("MDITab1")->isEnabled(), !tabs);
        // The idle update recomputes every command's state and must not re-enable the locked parts
        // while the job runs.
        form_->commands()->updateActions();   // the idle update keeps the locks
        EXPECT_FALSE(part<QWidget>("Inspector")->isEnabled());
        form_->pageHost()->JobFinished(p);
        EXPECT_FALSE(form_->pageHost()->JobRunning());
        EXPECT_TRUE(part<QWidget>("Inspector")->isEnabled());
        EXPECT_TRUE(part<QToolBar>("ToolBar1")->isEnabled());
        EXPECT_TRUE(part<TMDITab>("MDITab1")->isEnabled());
    }
}
