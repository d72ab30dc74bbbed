// Status panel texts must stay readable: a panel is never narrower than any
// text it can show, whatever the desktop font.

#include "base/Settings.h"
#include "shell/StatusTexts.h"
#include "shell/TForm1.h"

#include "TestSupport.h"

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Room a framed, left-aligned label needs for `text`.
int needed(const QLabel *label, const QString &text)
{
    const QFontMetrics fm(label->font());
    return fm.horizontalAdvance(text) + fm.horizontalAdvance(QLatin1Char('x')) / 2 + 2 * label->frameWidth();
}

} // namespace

TEST(StatusPanels, EveryPanelTextFitsTheMinimumWidth)
{
    TempProgramDir dir;
    Settings = TSettings{};
    auto form = std::make_unique<TForm1>();
    form->LoadRunner->stop();

    const QStringList texts[4] = {
        {StatusTexts::stateText(0), StatusTexts::stateText(1), StatusTexts::stateText(2),
         StatusTexts::startText(0), StatusTexts::noPageText(0)},
        {StatusTexts::caretText(12345, 678), StatusTexts::startText(1)},
        {StatusTexts::foldText(50), StatusTexts::startText(2), StatusTexts::noPageText(2)},
        {StatusTexts::originText(0), StatusTexts::originText(1), StatusTexts::startText(3),
         StatusTexts::noPageText(3)},
    };
    const int designed[4] = {80, 150, 80, 70};
    for (int i = 0; i < 4; ++i) {
        QLabel *l = form->StatusPanel[i];
        EXPECT_GE(l->minimumWidth(), designed[i]) << i;
        for (const QString &t : texts[i])
            EXPECT_GE(l->minimumWidth(), needed(l, t)) << "panel " << i << " cuts \"" << t.toStdString() << "\"";
    }
}

TEST(StatusPanels, HintsOfCommandsDoNotHideThePanels)
{
    TempProgramDir dir;
    Settings = TSettings{};
    auto form = std::make_unique<TForm1>();
    form->LoadRunner->stop();
    form->StartPanel->hide();
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(form->KitStatusBar1->isVisible());

    // Hovering a command with a hint sends its status tip to the window.
    QAction *newPage = form->action(QStringLiteral("Neue_Seite"));
    ASSERT_TRUE(newPage);
    newPage->setStatusTip(QStringLiteral("Neue Seite"));
    newPage->showStatusText(form.get());
    QApplication::processEvents();
    EXPECT_TRUE(form->KitStatusBar1->isVisible());
    EXPECT_TRUE(form->StatusPanel[0]->isVisible());
}
