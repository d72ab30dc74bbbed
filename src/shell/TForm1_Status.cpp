// Status bar texts, lock-key panels, clock and page window-state tick of the
// main window (the error list is ErrorListController).

#include "shell/TForm1.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "uikit/KitLockKeys.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "base/SettingsStore.h"
#include "shell/StatusExitState.h"
#include "shell/StatusTexts.h"
#include "uikit/KitInformationLabel.h"
#include "uikit/KitStatusBar.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QStyledItemDelegate>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

TStatusExitState::TStatusExitState(TForm1 *form) : QObject(form)
{
    setObjectName(QStringLiteral("StatusExitState"));
}

TStatusExitState *statusExitState(TForm1 *form)
{
    if (!form->statusState_)
        form->statusState_ = new TStatusExitState(form);
    return form->statusState_;
}

TEd_Child *activePage(const TForm1 *form)
{
    return form->ActiveChild();
}

QList<TEd_Child *> allPages(const TForm1 *form)
{
    return form->Pages();
}

void closeAllPages(TForm1 *form)
{
    form->documents()->closeAll();
}

namespace {
void setIfChanged(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

// The panels' font: Tahoma where the system has it, else the desktop's
// sans serif.
QFont panelFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    return f;
}

// The width text panel `panel` (0..3) needs: its designed width, wider
// where the font needs it, so that every text it can show fits inside its
// frame.
int statusPanelSize(int panel, const TKitStatusPanel *p)
{
    static const int designed[4] = {80, 150, 80, 70};
    QStringList texts{StatusTexts::startText(panel), StatusTexts::noPageText(panel)};
    switch (panel) {
    case 0: texts << StatusTexts::stateText(PageState::New) << StatusTexts::stateText(PageState::Saved)
            << StatusTexts::stateText(PageState::Modified);
        break;
    case 1: texts << StatusTexts::caretText(99999, 999); break;
    case 2: texts << StatusTexts::foldText(50); break;
    case 3: texts << StatusTexts::originText(0) << StatusTexts::originText(1); break;
    default: break;
    }
    const QFontMetrics fm(p->Font());
    int widest = 0;
    for (const QString &t : texts)
        widest = std::max(widest, fm.horizontalAdvance(t));
    return std::max(designed[panel], widest + 2 * p->Bevel()->BevelExtend() + 4);
}
} // namespace

void TForm1::buildStatusBar()
{
    KitStatusBar1 = new TKitStatusBar(this);
    KitStatusBar1->SetName(QStringLiteral("KitStatusBar1"));
    KitStatusBar1->setAccessibleName(QStringLiteral("KitStatusBar1"));
    KitStatusBar1->SetOldStyle(false);
    KitStatusBar1->SetControlGap(3);
    KitStatusBar1->SetAlignment(agCenter);
    KitStatusBar1->SetSimpleText(QStringLiteral("HintText"));
    KitStatusBar1->Bevel()->SetMode(bmCustom);
    const QFont font = panelFont();
    for (int i = 0; i < 4; ++i) {
        TKitStatusPanel *p = KitStatusBar1->Panels()->Add();
        p->SetFont(font);
        p->SetText(StatusTexts::startText(i));
        p->SetSize(statusPanelSize(i, p));
        StatusPanel[i] = p;
    }
    StatusPanel[0]->SetAlignment(agCenter);

    // The last panel hosts, from the right: the clock and the lock keys
    // Caps, Roll and Num, with 3-pixel separators.
    TKitStatusPanel *host = KitStatusBar1->Panels()->Add();
    host->SetSize(60);
    host->SetStyle(spPanel);
    TKitStatusCustomPanel *hosted = host->HostedPanel();
    hosted->SetName(QStringLiteral("KitStatusCustomPanel1"));
    auto *l = new QHBoxLayout(hosted);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addStretch(1);
    int separators = 0;
    auto separator = [&] {
        auto *sep = new TKitSimplePanel(hosted);
        sep->SetName(QStringLiteral("KitSimplePanel%1").arg(++separators));
        sep->Bevel()->SetMode(bmCustom);
        sep->setFixedWidth(3);
        l->addWidget(sep);
    };
    // 60 pixels, wider where the font needs it for "Aus" or "Ein"; fixed,
    // so that a lock key's change repaints its panel and moves nothing.
    auto lockPanel = [&](const QString &name, QString (*text)(const QString &)) {
        separator();
        auto *lab = new QLabel(text(StatusTexts::lockWord(false, false)), hosted);
        lab->setObjectName(name);
        lab->setFont(font);
        lab->setFrameShape(QFrame::Panel);
        lab->setFrameShadow(QFrame::Sunken);
        const QFontMetrics fm(font);
        int width = 60;
        for (const bool on : {false, true})
            // A framed label indents its text by half an "x".
            width = std::max(width, fm.horizontalAdvance(text(StatusTexts::lockWord(on, false))) +
                                        fm.horizontalAdvance(QLatin1Char('x')) / 2 + 2 * lab->frameWidth() + 1);
        lab->setFixedWidth(width);
        l->addWidget(lab);
        return lab;
    };
    Panel4 = lockPanel(QStringLiteral("Panel4"), StatusTexts::numText);
    Panel6 = lockPanel(QStringLiteral("Panel6"), StatusTexts::scrollText);
    Panel3 = lockPanel(QStringLiteral("Panel3"), StatusTexts::capsText);
    separator();
    KitInformationLabel1 = new TKitInformationLabel(hosted);
    KitInformationLabel1->SetName(QStringLiteral("KitInformationLabel1"));
    KitInformationLabel1->setAccessibleName(QStringLiteral("KitInformationLabel1"));
    KitInformationLabel1->setFont(font);
    KitInformationLabel1->SetAutoSize(false);
    KitInformationLabel1->setFixedWidth(70);
    KitInformationLabel1->SetUseStandardCaption(false);
    KitInformationLabel1->SetInsertTabs(0);
    KitInformationLabel1->SetAlignment(agCenter);
    KitInformationLabel1->Bevel()->SetStyleInner(bvLowered);
    KitInformationLabel1->SetDateTimeFormat(QStringLiteral("hh:mm:ss"));
    KitInformationLabel1->SetInfo(itCurrentDateTime);  // ticks every second
    l->addWidget(KitInformationLabel1);

    // Along the bottom of the window, below the error list.
    if (auto *cl = qobject_cast<QVBoxLayout *>(centralWidget()->layout()))
        cl->addWidget(KitStatusBar1);
}

QString TForm1::StatusPanelText(int panel) const
{
    return panel >= 0 && panel < 4 && StatusPanel[panel] ? StatusPanel[panel]->Text() : QString();
}

void TForm1::setupStatus()
{
    statusExitState(this);

    // The active page's window state goes to the settings twice a second.
    connect(ChildeWindowStateTester, &QTimer::timeout, this, [this] {
        ChildeWindowStateTesterTimer();
        RefreshRecoveryCopies();
        // Lock keys switched outside the program show within a second.
        if (activePage(this))
            UpdateLockKeyPanels();
    });
    ChildeWindowStateTester->start();

    // When the last page is gone the status bar shows that nothing is open.
    connect(documents_, &TDocumentController::pageActivated, this, [this](QMdiSubWindow *w) {
        if (!w && documents_->windows().isEmpty())
            ShowNoPageStatus();
    });

    // Error list: its view command and its pop-up menu.
    errors_->connectCommands(menu(QStringLiteral("PopupMenu1")));
}

void TForm1::Statusbar_AktExecute()
{
    TEd_Child *page = activePage(this);
    if (!page)
        return;
    // A panel repaints only when its text changes.
    StatusPanel[0]->SetText(StatusTexts::stateText(page->State()));
    StatusPanel[2]->SetText(StatusTexts::foldText(page->FoldCount()));
    StatusPanel[3]->SetText(StatusTexts::originText(int(page->Origin())));
    UpdateLockKeyPanels();
}

void TForm1::ShowCaretPos(int line, int column)
{
    StatusPanel[1]->SetText(StatusTexts::caretText(line, column));
}

void TForm1::ShowNoPageStatus()
{
    for (int i = 0; i < 4; ++i)
        StatusPanel[i]->SetText(StatusTexts::noPageText(i));
}

void TForm1::UpdateLockKeyPanels()
{
    const TKitLockKeys s = KitCachedLockKeys();
    // Every key passes here: the texts are made only when the state moved.
    const int bits = s.NumLock | s.NumHeld << 1 | s.ScrollLock << 2 | s.ScrollHeld << 3 | s.CapsLock << 4
                     | s.CapsHeld << 5;
    if (bits == shownLockKeys_ && Panel4 && Panel4->text() != QString())
        return;
    shownLockKeys_ = bits;
    using namespace StatusTexts;
    setIfChanged(Panel4, numText(lockWord(s.NumLock, s.NumHeld)));
    setIfChanged(Panel6, scrollText(lockWord(s.ScrollLock, s.ScrollHeld)));
    setIfChanged(Panel3, capsText(lockWord(s.CapsLock, s.CapsHeld)));
}

void TForm1::ChildeWindowStateTesterTimer()
{
    TEd_Child *page = activePage(this);
    if (!page)
        return;
    const Qt::WindowStates ws = page->windowState();
    if (ws & Qt::WindowMinimized)
        settingsStore().edit().ChildState = TWindowState::wsMinimized;
    else if (ws & Qt::WindowMaximized)
        settingsStore().edit().ChildState = TWindowState::wsMaximized;
    else
        settingsStore().edit().ChildState = TWindowState::wsNormal;
}
