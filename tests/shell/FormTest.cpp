/*
 * Builds the main window for each shell test with the Wine prefix redirected to a temporary
 * folder. For Start::Ready it then gives the window its dialog windows, stops the start-up loader,
 * hides the start panel, shows the window and turns off backups and autosave. The prefix override
 * is set before the window is built and cleared only after TearDown has destroyed the window. The
 * free helpers check a window's actions against the command table and trigger commands through
 * their actions.
 */
#include "FormTest.h"

#include "editor/TEd_Child.h"
#include "shell/CommandController.h"
#include "shell/CommandTable.h"
#include "shell/DialogWindows.h"
#include "shell/StartupLoader.h"
#include "shell/DocumentController.h"
#include "shell/TForm1.h"
#include "shell/WineRegistry.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QTimer>

#include <algorithm>

namespace {

// Frees a main window without save questions: its pages count as saved, and
// a question that still comes is answered No.
void discardForm(std::unique_ptr<TForm1> &form)
{
    // form may be null when SetUp failed before the window was made.
    if (form) {
        for (TEd_Child *p : form->Pages()) {
            p->SetState(PageState::Saved);
        }
    }
    // Any question that still comes while the window closes is answered No; the script lives until
    // after the reset.
    DialogScript quiet;
    quiet.setDefault(Dialogs::Answer{Dialogs::No, {}});
    form.reset();
    // Deletes posted with deleteLater run now, inside this test, instead of during the next one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

FormTest::FormTest(Start start) : start_(start) {}
FormTest::~FormTest() = default;

void FormTest::SetUp()
{
    WineRegistry::setPrefixOverride(prefix_.path());
    form_ = std::make_unique<TForm1>(host_.SettingsStore(), host_.Language());
    // Starting stops here, leaving the window as its constructor left it.
    if (start_ == Start::Starting)
        return;
    CreateDialogWindows(form_.get());
    form_->loader()->timer()->stop();
    part<QFrame>("StartPanel")->hide();
    form_->show();
    // After the window read its settings.
    setUpSettings()->Backup = false;
    setUpSettings()->Autosave = false;
    settle();
}

void FormTest::TearDown()
{
    discardForm(form_);
    PageTest::TearDown();
    WineRegistry::setPrefixOverride(QString());
}

TEd_Child *FormTest::open(const QString &path)
{
    TEd_Child *page = form_->documents()->OpenPath(path);
    settle();
    return page;
}

QObject *FormTest::ownPart(const char *name) const
{
    return form_->ownObject(QString::fromLatin1(name));
}

QObject *windowPart(const TForm1 &form, const char *name)
{
    return form.ownObject(QString::fromLatin1(name));
}

void ExpectActionAsInTable(TForm1 &form, const char *name)
{
    SCOPED_TRACE(name);
    const auto &table = CommandTable();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const TCommand &c) { return qstrcmp(c.name, name) == 0; });
    ASSERT_NE(row, table.end()) << "no row in the command table";
    QAction *a = form.action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(row->caption));
    EXPECT_EQ(a->shortcut(), row->shortcut);
    // An empty hint is not compared, so the tool tip is only checked where the row gives one.
    if (*row->hint) {
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(row->hint));
    }
    // Goes through each menu id from 0 through ToolBar. Where the window has no such bar, the row
    // must not place the action there; otherwise the bar must hold the action exactly when the row
    // names that menu.
    for (int m = 0; m <= int(TMenuId::ToolBar); ++m) {
        const auto menu = TMenuId(m);
        QWidget *bar = form.commands()->commandBar(menu);
        const bool placed = std::any_of(row->places.begin(), row->places.end(),
                                        [&](const TMenuPlace &p) { return p.menu == menu; });
        if (!bar) {
            EXPECT_FALSE(placed) << MenuObjectName(menu) << " is missing";
            continue;
        }
        EXPECT_EQ(bar->actions().contains(a), placed) << MenuObjectName(menu);
    }
}

bool TriggerCommand(TForm1 &form, const char *name)
{
    QAction *a = form.action(QString::fromLatin1(name));
    if (!a) {
        ADD_FAILURE() << "no command " << name;
        return false;
    }
    // Updated first so the enabled state matches the window as it is now, not as it was at the
    // last idle update.
    form.commands()->updateActions();   // as the idle update does
    if (!a->isEnabled()) {
        ADD_FAILURE() << "command " << name << " is disabled";
        return false;
    }
    a->trigger();
    return true;
}

