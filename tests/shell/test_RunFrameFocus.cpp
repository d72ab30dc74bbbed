// The run frame as a user meets it: "Abbrechen" clicked with the mouse.

#include "check/ScriptJobs.h"
#include "check/ScriptRunFrame.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/WindowPageHost.h"

#include "FormTest.h"

#include <QApplication>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs once with true for CheckScript and once with false for SortScript, as
// INSTANTIATE_TEST_SUITE_P sets below.
class RunFrameFocus : public FormTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The interval is a static shared by every test, so it is saved here and put back in
        // TearDown; zero lets the progress bar move on each line.
        savedInterval_ = TScriptRunFrame::RefreshIntervalMs;
        TScriptRunFrame::RefreshIntervalMs = 0;
        setUpSettings()->NOPM = false;
        form_->activateWindow();
        // Opened first so that, besides the job's page, the window has another page it could bring
        // to the front.
        other_ = form_->NewChild(QStringLiteral("andere.scp"));
        page_ = form_->NewChild(QStringLiteral("test.scp"));
        QStringList l;
        for (int i = 0; i < 100; ++i)
            l << QStringLiteral("  IF %1").arg(i);
        // 100 lines leave the job room to reach progress value 30 well before it ends.
        page_->SetText(l.join(QLatin1Char('\n')));
        page_->SetState(PageState::Saved);
        QApplication::processEvents();
        page_->SynEdit1->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Every page is marked saved so that closing the window in FormTest::TearDown is not held
        // up by a modified page.
        for (TEd_Child *p : form_->Pages())
            p->SetState(PageState::Saved);
        FormTest::TearDown();
        TScriptRunFrame::RefreshIntervalMs = savedInterval_;
    }

    int savedInterval_ = 16;
    TEd_Child *other_ = nullptr;
    TEd_Child *page_ = nullptr;
};

// A mouse click gives "Abbrechen" the focus; when the panel goes, the page
// the job ran on must stay the front page.
TEST_P(RunFrameFocus, AbortWithTheMouseKeepsThePageInFront)
{
    const bool check = GetParam();
    ASSERT_EQ(form_->ActiveChild(), page_);
    bool clicked = false;
    // Fires once, at value 30, and only while a job runs; the focus is given with the mouse reason
    // before the click, as a real mouse press would do.
    QObject::connect(part<QProgressBar>("PBar1"), &QProgressBar::valueChanged, form_.get(), [&](int v) {
        if (v == 30 && !clicked && form_->pageHost()->JobRunning()) {
            clicked = true;
            part<QPushButton>("Button1")->setFocus(Qt::MouseFocusReason);
            part<QPushButton>("Button1")->click();
        }
    });
    if (check)
        CheckScript(form_->ActiveChild());
    else
        SortScript(form_->ActiveChild());
    // Lets queued events run before the front page, the MDI area and the tab bar are checked.
    QApplication::processEvents();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(form_->pageHost()->JobRunning());
    EXPECT_EQ(form_->ActiveChild(), page_);
    EXPECT_EQ(part<QMdiArea>("MdiArea")->activeSubWindow(), page_);
    EXPECT_EQ(part<TMDITab>("MDITab1")->TabIndex(), part<TMDITab>("MDITab1")->indexOfForm(page_));
}

INSTANTIATE_TEST_SUITE_P(CheckAndSort, RunFrameFocus, ::testing::Values(true, false));

} // namespace
