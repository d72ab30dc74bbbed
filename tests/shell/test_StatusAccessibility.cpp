// The main window's status bar as a screen reader finds it: walked from the
// application's accessible root, the bar holds the panel texts, the lock
// keys and the clock, and the caret panel follows the caret.

#include "editor/TEd_Child.h"
#include "shell/TForm1.h"
#include "uikit/KitAccessible.h"
#include "uikit/KitStatusBar.h"

#include "FormTest.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The first object below Root (depth first) with the role.
QAccessibleInterface *find(QAccessibleInterface *root, QAccessible::Role role, int depth = 0)
{
    if (!root || depth > 40)
        return nullptr;
    if (root->role() == role)
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *hit = find(root->child(i), role, depth + 1))
            return hit;
    }
    return nullptr;
}

// The names of the static texts below Root, in the order of the tree.
QStringList texts(QAccessibleInterface *root)
{
    QStringList out;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *a) {
        if (a->role() == QAccessible::StaticText)
            out << a->text(QAccessible::Name);
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i));
    };
    walk(root);
    return out;
}

class StatusAccessibility : public FormTest
{
protected:
    void SetUp() override
    {
        // Before any window, as the kit's application object does at start.
        KitInstallAccessibility();
        FormTest::SetUp();
    }
    QAccessibleInterface *statusBar()
    {
        return find(QAccessible::queryAccessibleInterface(qApp), QAccessible::StatusBar);
    }
};

} // namespace

TEST_F(StatusAccessibility, PanelTextsAreReadAndFollowTheCaret)
{
    TEd_Child *page = open(write(QStringLiteral("a.scp"), "[ITEMDEF 1]\r\nNAME=Stein\r\n"));
    ASSERT_TRUE(page);
    form_->show();
    settle();

    QAccessibleInterface *bar = statusBar();
    ASSERT_TRUE(bar) << "no status bar below the application";
    EXPECT_EQ(bar->object(), part<TKitStatusBar>("KitStatusBar1"));
    ASSERT_EQ(bar->childCount(), 5);

    const QStringList shown = texts(bar);
    ASSERT_EQ(shown.size(), 8) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.mid(0, 4), (QStringList{QStringLiteral("Gespeichert"), QStringLiteral("Zeile:1, Spalte:1"),
                                            QStringLiteral("Gefaltet:0"), QStringLiteral("Type: Datei")}));
    EXPECT_TRUE(shown[4].startsWith(QStringLiteral("Num:")));
    EXPECT_TRUE(shown[5].startsWith(QStringLiteral("Roll:")));
    EXPECT_TRUE(shown[6].startsWith(QStringLiteral("Caps:")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(shown[7]).hasMatch()) << shown[7].toStdString();

    // Each panel's text lies where it is painted.
    for (int i = 0; i < 4; ++i) {
        const QRect r = bar->child(i)->rect();
        EXPECT_TRUE(bar->rect().contains(r)) << i;
        EXPECT_EQ(bar->childAt(r.center().x(), r.center().y()), bar->child(i)) << i;
    }

    QAccessibleInterface *caret = bar->child(1);
    key(page, Qt::Key_Down);
    key(page, Qt::Key_End);
    EXPECT_EQ(caret->text(QAccessible::Name), QStringLiteral("Zeile:2, Spalte:11"));
    type(page, QStringLiteral("x"));
    settle();
    EXPECT_EQ(caret->text(QAccessible::Name), QStringLiteral("Zeile:2, Spalte:12"));
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), QStringLiteral("Verändert"));
}

// Run under X with the accessibility bus (QT_QPA_PLATFORM=xcb,
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1): a caret move is announced as a new
// name of the caret panel.
TEST_F(StatusAccessibility, ACaretMoveIsAnnounced)
{
    for (int i = 0; i < 40 && !QAccessible::isActive() && QGuiApplication::platformName() == QLatin1String("xcb"); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no assistive technology active";
    TEd_Child *page = open(write(QStringLiteral("a.scp"), "eins\r\nzwei\r\n"));
    ASSERT_TRUE(page);
    form_->show();
    settle();
    static QStringList heard;
    static QObject *bar = nullptr;
    heard.clear();
    bar = part<TKitStatusBar>("KitStatusBar1");
    QAccessible::installUpdateHandler([](QAccessibleEvent *e) {
        if (e->type() == QAccessible::NameChanged && e->object() == bar)
            heard << e->accessibleInterface()->text(QAccessible::Name);
    });
    key(page, Qt::Key_Down);
    QAccessible::installUpdateHandler(nullptr);
    EXPECT_EQ(heard, QStringList{QStringLiteral("Zeile:2, Spalte:1")});
}
