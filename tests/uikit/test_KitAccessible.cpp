// What assistive technology reads of the kit's painted controls: the status
// bar's panels as static texts with their rectangles, the hosted panel as
// the control it is, the information label's and the scrolling text's
// texts as their names; and that a panel's new text makes no accessibility
// object while no assistive technology listens.

#include "uikit/KitAccessible.h"
#include "uikit/KitInformationLabel.h"
#include "uikit/KitScrollText.h"
#include "uikit/KitStatusBar.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a bar of two text panels (80 and 150 pixels) and a last
// spPanel panel hosting a label.
struct Bar {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    TKitStatusBar *bar = new TKitStatusBar(form.get());
    QLabel *hostedLabel = nullptr;

    Bar()
    {
        KitInstallAccessibility();
        form->resize(400, 80);
        auto *l = new QVBoxLayout(form.get());
        l->setContentsMargins(0, 0, 0, 0);
        l->addStretch(1);
        l->addWidget(bar);
        bar->SetOldStyle(false);
        const int sizes[] = {80, 150};
        for (int i = 0; i < 2; ++i) {
            TKitStatusPanel *p = bar->Panels()->Add();
            p->SetSize(sizes[i]);
            p->SetText(QStringLiteral("Text %1").arg(i));
        }
        TKitStatusPanel *host = bar->Panels()->Add();
        host->SetSize(60);
        host->SetStyle(spPanel);
        hostedLabel = new QLabel(QStringLiteral("Num:Aus"), host->HostedPanel());
        form->show();
        QApplication::processEvents();
    }
    QAccessibleInterface *iface() const { return QAccessible::queryAccessibleInterface(bar); }
    QRect globalPanelRect(int i) const
    {
        const QRect r = bar->PanelRect(i, bar->StoredPanelArea()).ToQRect();
        return QRect(bar->mapToGlobal(r.topLeft()), r.size());
    }
};

QStringList childNames(QAccessibleInterface *a)
{
    QStringList names;
    for (int i = 0; i < a->childCount(); ++i)
        names << a->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

TEST(KitAccessible, StatusBarHasOneChildPerPanel)
{
    Bar b;
    QAccessibleInterface *a = b.iface();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::StatusBar);
    ASSERT_EQ(a->childCount(), 3);
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface *c = a->child(i);
        ASSERT_TRUE(c && c->isValid()) << i;
        EXPECT_EQ(c->role(), QAccessible::StaticText);
        EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("Text %1").arg(i));
        EXPECT_EQ(c->rect(), b.globalPanelRect(i));
        EXPECT_EQ(c->parent(), a);
        EXPECT_EQ(a->indexOfChild(c), i);
        EXPECT_EQ(a->child(i), c) << "the same object each time";
        EXPECT_EQ(a->childAt(c->rect().center().x(), c->rect().center().y()), c);
    }
    // The hosted panel is the control it is, with its own children.
    QAccessibleInterface *hosted = a->child(2);
    ASSERT_TRUE(hosted);
    EXPECT_EQ(hosted->object(), b.bar->Panels()->GetItem(2)->HostedPanel());
    EXPECT_EQ(a->indexOfChild(hosted), 2);
    ASSERT_EQ(hosted->childCount(), 1);
    EXPECT_EQ(hosted->child(0)->text(QAccessible::Name), QStringLiteral("Num:Aus"));
}

TEST(KitAccessible, ChildrenFollowTheShownTexts)
{
    Bar b;
    QAccessibleInterface *a = b.iface();
    QAccessibleInterface *first = a->child(0);
    b.bar->Panels()->GetItem(0)->SetText(QStringLiteral("Gespeichert"));
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Gespeichert"));

    // The simple text replaces the panels; the hosted panel stays a child.
    b.bar->SetSimpleText(QStringLiteral("Hinweis"));
    b.bar->SetSimplePanel(true);
    QApplication::processEvents();
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->text(QAccessible::Name), QStringLiteral("Hinweis"));
    EXPECT_EQ(a->child(1)->object(), b.bar->Panels()->GetItem(2)->HostedPanel());
    EXPECT_TRUE(a->child(1)->state().invisible);

    // The old style draws no panels.
    b.bar->SetSimplePanel(false);
    b.bar->SetOldStyle(true);
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_FALSE(first->isValid());
    EXPECT_TRUE(first->text(QAccessible::Name).isEmpty());
    b.bar->SetOldStyle(false);
    EXPECT_TRUE(first->isValid());
    EXPECT_EQ(childNames(a).mid(0, 2), (QStringList{QStringLiteral("Gespeichert"), QStringLiteral("Text 1")}));
}

TEST(KitAccessible, ABarFreedTakesItsTextsAlong)
{
    auto b = std::make_unique<Bar>();
    QAccessibleInterface *text = b->iface()->child(0);
    const QAccessible::Id id = QAccessible::uniqueId(text);
    ASSERT_EQ(QAccessible::accessibleInterface(id), text);
    b.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

TEST(KitAccessible, InformationLabelAndScrollTextAreNamedWithTheirText)
{
    KitInstallAccessibility();
    QWidget form;
    auto *label = new TKitInformationLabel(&form);
    label->SetUseStandardCaption(false);
    label->SetInsertTabs(0);
    label->SetCaption(QStringLiteral("Uhr"));
    label->setAccessibleName(QStringLiteral("KitInformationLabel1"));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    EXPECT_EQ(a->text(QAccessible::Name), label->ComposeText(false));
    EXPECT_TRUE(a->text(QAccessible::Name).startsWith(QStringLiteral("Uhr")));

    auto *scroll = new TKitScrollText(&form);
    scroll->SetLines({QStringLiteral("Syntax Definition von:"), QStringLiteral("<b>Name:</b> Anna"),
                      QString(), QStringLiteral("Bemerkung"), QString(), QString()});
    QAccessibleInterface *s = QAccessible::queryAccessibleInterface(scroll);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->role(), QAccessible::StaticText);
    EXPECT_EQ(s->text(QAccessible::Name), QStringLiteral("Syntax Definition von:\nName: Anna\n\nBemerkung"));
}

// Without assistive technology a panel's new text asks for no accessibility
// object: typing, which rewrites the caret panel, costs nothing more.
TEST(KitAccessible, NoAssistiveTechnologyNoAccessibilityObjects)
{
    if (QAccessible::isActive())
        GTEST_SKIP() << "assistive technology is active";
    static int asked = 0;
    asked = 0;
    const auto counting = [](const QString &className, QObject *) -> QAccessibleInterface * {
        if (className == QLatin1String("TKitStatusBar"))
            ++asked;
        return nullptr;
    };
    Bar b;
    QAccessible::installFactory(counting);
    for (int i = 0; i < 100; ++i)
        b.bar->Panels()->GetItem(1)->SetText(QStringLiteral("Zeile:%1, Spalte:1").arg(i));
    b.bar->SetSimpleText(QStringLiteral("neu"));
    QApplication::processEvents();
    QAccessible::removeFactory(counting);
    EXPECT_EQ(asked, 0);
}

// Run under X with the accessibility bus (QT_QPA_PLATFORM=xcb,
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1): a changed panel text is announced
// for that panel, an unchanged one is not.
TEST(KitAccessible, ActiveAssistiveTechnologyHearsOfChangedPanelTexts)
{
    for (int i = 0; i < 40 && !QAccessible::isActive() && QGuiApplication::platformName() == QLatin1String("xcb"); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QAccessible::isActive())
        GTEST_SKIP() << "no assistive technology active";
    static QList<std::pair<QObject *, int>> heard;
    Bar b;
    heard.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent *e) {
        if (e->type() == QAccessible::NameChanged)
            heard.append({e->object(), e->child()});
    });
    b.bar->Panels()->GetItem(1)->SetText(QStringLiteral("Zeile:2, Spalte:5"));
    b.bar->Panels()->GetItem(1)->SetText(QStringLiteral("Zeile:2, Spalte:5"));
    QAccessible::installUpdateHandler(nullptr);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].first, b.bar);
    EXPECT_EQ(heard[0].second, 1);
}
