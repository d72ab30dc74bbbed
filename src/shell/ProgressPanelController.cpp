/*
 * Builds a framed progress panel as a child of the main window and then drives it through the
 * TLoaderProgress calls. The panel holds a caption bar, a bold title, a progress bar, a text line
 * and a cancel button. The controller shows, hides, centres and raises it, and it sets the texts
 * and the bar's range and value. A click on the cancel button is passed on as the abortClicked
 * signal.
 */
#include "shell/ProgressPanelController.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The window is the QObject parent, so the controller is deleted along with the window.
TProgressPanelController::TProgressPanelController(QWidget *window) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("ProgressPanelController"));
    StartPanel = new QFrame(window);
    StartPanel->setObjectName(QStringLiteral("StartPanel"));
    StartPanel->setFrameShape(QFrame::Panel);
    StartPanel->setFrameShadow(QFrame::Raised);
    StartPanel->setAutoFillBackground(true);
    // The panel keeps this fixed size, and centre() computes its position from it.
    StartPanel->resize(353, 137);
    auto *l = new QVBoxLayout(StartPanel);
    // The bottom margin is 6; the other margins are 0, so the caption spans the panel edge to
    // edge.
    l->setContentsMargins(0, 0, 0, 6);
    auto *caption = new QLabel(QStringLiteral("  Pendrake"));
    caption->setObjectName(QStringLiteral("StartPanelCaption"));
    caption->setStyleSheet(QStringLiteral("background: #0a246a; color: white; font-weight: bold; padding: 2px;"));
    l->addWidget(caption);
    auto *body = new QWidget;
    auto *bl = new QVBoxLayout(body);
    bl->setContentsMargins(10, 4, 10, 0);
    SText1 = new QLabel(QStringLiteral("Pendrake System Loader"));
    SText1->setObjectName(QStringLiteral("SText1"));
    QFont f = SText1->font();
    f.setBold(true);
    SText1->setFont(f);
    PBar1 = new QProgressBar;
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setAccessibleName(QStringLiteral("Fortschritt"));
    PBar1->setTextVisible(false);
    Label3 = new QLabel;
    Label3->setObjectName(QStringLiteral("Label3"));
    Button1 = new QPushButton(QStringLiteral("Abbrechen"));
    Button1->setObjectName(QStringLiteral("Button1"));
    // The button stays disabled until setAbortEnabled(true) is called.
    Button1->setEnabled(false);
    bl->addWidget(SText1);
    bl->addWidget(PBar1);
    bl->addWidget(Label3);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Button1);
    bl->addLayout(row);
    l->addWidget(body, 1);
    StartPanel->raise();
    StartPanel->show();

    // This is a signal-to-signal connection, so clicks reach listeners of abortClicked directly.
    connect(Button1, &QPushButton::clicked, this, &TProgressPanelController::abortClicked);
}

QList<QObject *> TProgressPanelController::parts() const
{
    return {StartPanel, SText1, PBar1, Label3, Button1};
}

void TProgressPanelController::showPanel()
{
    StartPanel->show();
    StartPanel->raise();
}

void TProgressPanelController::hidePanel()
{
    StartPanel->hide();
}

bool TProgressPanelController::isShown() const
{
    // The check is relative to window_, so it can be true while the window itself is hidden.
    return StartPanel->isVisibleTo(window_);
}

void TProgressPanelController::centre()
{
    // frameGeometry includes the window frame; for example, an 800x600 frame puts the 353x137
    // panel at (224, 232).
    const QSize outer = window_->frameGeometry().size();
    // Integer division that rounds toward zero.
    StartPanel->move(outer.width() / 2 - StartPanel->width() / 2, outer.height() / 2 - StartPanel->height() / 2);
    StartPanel->raise();
}

bool TProgressPanelController::holds(const QWidget *w) const
{
    return StartPanel->isAncestorOf(w);
}

void TProgressPanelController::setTitle(const QString &text)
{
    SText1->setText(text);
}

void TProgressPanelController::setLine(const QString &text)
{
    Label3->setText(text);
}

void TProgressPanelController::setMaximum(int maximum)
{
    // Resetting the minimum to 0 keeps the range anchored at 0; a maximum of 0 makes QProgressBar
    // show a busy indicator.
    PBar1->setMinimum(0);
    PBar1->setMaximum(maximum);
}

int TProgressPanelController::maximum() const
{
    return PBar1->maximum();
}

void TProgressPanelController::setPosition(int position)
{
    PBar1->setValue(position);
}

TProgressBatch TProgressPanelController::batchPainting() const
{
    return TProgressBatch(PBar1);
}

void TProgressPanelController::setAbortEnabled(bool on)
{
    Button1->setEnabled(on);
}
