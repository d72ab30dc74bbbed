#include "shell/StatusBarController.h"

#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"
#include "shell/StatusTexts.h"
#include "uikit/KitInformationLabel.h"
#include "uikit/KitLockKeys.h"
#include "uikit/KitStatusBar.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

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

TStatusBarController::TStatusBarController(QWidget *window, QBoxLayout *place, TSettingsStore &store,
                                           std::function<TEd_Child *()> activePage)
    : QObject(window), store_(store), activePage_(std::move(activePage))
{
    setObjectName(QStringLiteral("StatusBarController"));
    build(window, place);

    // The active page's window state goes to the settings twice a second.
    ChildeWindowStateTester = new QTimer(window);
    ChildeWindowStateTester->setObjectName(QStringLiteral("ChildeWindowStateTester"));
    ChildeWindowStateTester->setInterval(500);
    connect(ChildeWindowStateTester, &QTimer::timeout, this, [this] {
        ChildeWindowStateTesterTimer();
        emit ticked();
        // Lock keys switched outside the program show within a second.
        if (activePage_())
            UpdateLockKeyPanels();
    });
}

void TStatusBarController::build(QWidget *window, QBoxLayout *place)
{
    KitStatusBar1 = new TKitStatusBar(window);
    KitStatusBar1->SetName(QStringLiteral("KitStatusBar1"));
    KitStatusBar1->setAccessibleName(QStringLiteral("Statusleiste"));
    KitStatusBar1->SetOldStyle(false);
    // The caret panel changes with every key: held down or typed fast, the
    // keys come faster than anyone reads the position. It shows at most ten
    // times a second then (at once after a pause), which spares a repaint
    // of the bar with most keys.
    KitStatusBar1->SetTextRepaintPace(100);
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
    KitInformationLabel1->setAccessibleName(QStringLiteral("Uhrzeit"));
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
    if (place)
        place->addWidget(KitStatusBar1);
}

QList<QObject *> TStatusBarController::parts() const
{
    return {KitStatusBar1, Panel4, Panel6, Panel3, KitInformationLabel1, ChildeWindowStateTester};
}

void TStatusBarController::startTicking()
{
    ChildeWindowStateTester->start();
}

QString TStatusBarController::StatusPanelText(int panel) const
{
    return panel >= 0 && panel < 4 && StatusPanel[panel] ? StatusPanel[panel]->Text() : QString();
}

void TStatusBarController::Statusbar_AktExecute()
{
    TEd_Child *page = activePage_();
    if (!page)
        return;
    // A panel repaints only when its text changes.
    StatusPanel[0]->SetText(StatusTexts::stateText(page->State()));
    // Asked after every typed key: the fold text is made when the count moved.
    if (page->FoldCount() != foldTextCount_) {
        foldTextCount_ = page->FoldCount();
        foldText_ = StatusTexts::foldText(foldTextCount_);
    }
    StatusPanel[2]->SetText(foldText_);
    StatusPanel[3]->SetText(StatusTexts::originText(int(page->Origin())));
    UpdateLockKeyPanels();
}

void TStatusBarController::ShowCaretPos(int line, int column)
{
    if (line == shownLine_ && column == shownColumn_ && line != 0)
        return;
    StatusPanel[1]->SetText(StatusTexts::caretText(line, column));
    shownLine_ = line;
    shownColumn_ = column;
}

void TStatusBarController::ShowNoPageStatus()
{
    shownLine_ = shownColumn_ = 0;
    for (int i = 0; i < 4; ++i)
        StatusPanel[i]->SetText(StatusTexts::noPageText(i));
}

void TStatusBarController::UpdateLockKeyPanels()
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

void TStatusBarController::ChildeWindowStateTesterTimer()
{
    TEd_Child *page = activePage_();
    if (!page)
        return;
    const Qt::WindowStates ws = page->windowState();
    if (ws & Qt::WindowMinimized)
        store_.setChildState(TWindowState::wsMinimized);
    else if (ws & Qt::WindowMaximized)
        store_.setChildState(TWindowState::wsMaximized);
    else
        store_.setChildState(TWindowState::wsNormal);
}
