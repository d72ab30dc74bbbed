// The main window as a screen reader finds it: walked through its
// accessible objects, every part is announced by a German name a listener
// understands, never by the name the code knows it by.

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/TForm1.h"
#include "uikit/KitAccessible.h"

#include "FormTest.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct Heard {
    QObject *object;
    QString name;
    QAccessible::Role role;
};

// Every accessible object below Root, depth first.
QList<Heard> walk(QAccessibleInterface *root)
{
    QList<Heard> out;
    std::function<void(QAccessibleInterface *, int)> visit = [&](QAccessibleInterface *a, int depth) {
        if (!a || depth > 60)
            return;
        out.append({a->object(), a->text(QAccessible::Name), a->role()});
        for (int i = 0; i < a->childCount(); ++i)
            visit(a->child(i), depth + 1);
    };
    visit(root, 0);
    return out;
}

// Checks that no part is announced by "Name1" or by the name the code knows
// it by (the parts themselves: the entries of a list are the user's, folders
// "lib32" too); the number of widgets with an object name that were seen.
// In `window`, a part may be named as a label beside it reads ("Port",
// "Passwort"), whatever its object name.
int widgetsWithNamesOfTheirOwn(const QList<Heard> &heard, const QWidget *window = nullptr)
{
    QStringList captions;
    if (window) {
        for (const QLabel *l : window->findChildren<QLabel *>())
            captions << l->text().remove(QLatin1Char('&')).trimmed();
    }
    const QRegularExpression numbered(QStringLiteral("^[A-Za-z_]+[0-9]+$"));
    int widgets = 0;
    for (const Heard &h : heard) {
        if (!h.object)
            continue;
        const QString objectName = h.object->objectName();
        SCOPED_TRACE(objectName.toStdString());
        EXPECT_FALSE(numbered.match(h.name).hasMatch()) << h.name.toStdString();
        if (h.object->isWidgetType() && !objectName.isEmpty()) {
            ++widgets;
            if (!captions.contains(h.name)) {
                EXPECT_NE(h.name, objectName);
            }
        }
    }
    return widgets;
}

class WindowAccessibility : public FormTest
{
protected:
    void SetUp() override
    {
        KitInstallAccessibility();
        FormTest::SetUp();
    }
};

} // namespace

// Walked from the main window with a page open, the error list and the
// start-up panel included (hidden, but in the tree): the parts carry their
// German names, and none is announced by a name the code gives it ("SynEdit1",
// "KitStatusBar1", "ErrLog", "MaskEdit", "MDIShort" ...).
TEST_F(WindowAccessibility, PartsAreAnnouncedByGermanNames)
{
    TEd_Child *page = open(write(QStringLiteral("a.scp"), "[ITEMDEF i_a]\r\nID=1\r\n"));
    ASSERT_TRUE(page);
    // Where a screen reader runs, the page's editor answers for itself.
    for (int i = 0; i < 40 && !QAccessible::isActive() && QGuiApplication::platformName() == QLatin1String("xcb"); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    settle();
    const QList<Heard> heard = walk(QAccessible::queryAccessibleInterface(form_.get()));
    ASSERT_GT(heard.size(), 50);

    const struct {
        QObject *part;
        const char *name;
    } named[] = {
        {static_cast<QWidget *>(page->SynEdit1), "Script"},
        {ownPart("KitStatusBar1"), "Statusleiste"},
        {ownPart("ErrLog"), "Fehler Information"},
        {ownPart("TreeView1"), "Code Explorer"},
        {ownPart("JvFileListBox1"), "Dateien"},
        {ownPart("JvDirectoryListBox1"), "Ordner"},
        {ownPart("MaskEdit"), "Dateimaske"},
        {ownPart("MDIShort"), "Fensterliste"},
        {ownPart("PBar1"), "Fortschritt"},
        {ownPart("PageControl_Inspector"), "Seitenleiste"},
        {ownPart("MdiArea"), "Seiten"},
    };
    for (const auto &n : named) {
        ASSERT_NE(n.part, nullptr) << n.name;
        SCOPED_TRACE(n.part->objectName().toStdString());
        const auto it = std::find_if(heard.begin(), heard.end(), [&](const Heard &h) { return h.object == n.part; });
        ASSERT_NE(it, heard.end()) << "not in the window's accessible tree";
        EXPECT_EQ(it->name, QString::fromUtf8(n.name));
    }

    EXPECT_GT(widgetsWithNamesOfTheirOwn(heard), 40);
}

// The dialogs the main window makes at start (preferences, pickers, info,
// print preview, FTP) likewise.
TEST_F(WindowAccessibility, DialogPartsAreAnnouncedByGermanNames)
{
    int dialogs = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == form_.get() || !qobject_cast<QDialog *>(w) || w->parentWidget() != form_.get())
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        ++dialogs;
        widgetsWithNamesOfTheirOwn(walk(QAccessible::queryAccessibleInterface(w)), w);
    }
    EXPECT_GE(dialogs, 6);
}
