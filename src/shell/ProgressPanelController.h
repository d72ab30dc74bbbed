#pragma once
// The progress panel in the middle of the main window ("StartPanel"): a
// caption bar, a title, a progress bar, a line of text and "Abbrechen".  It
// shows while the start-up loader runs and while a long job (script check,
// re-indent, the silent FTP save) works; it is the window's busy sign.  The
// start-up, template and profile loaders show their work on it
// (TLoaderProgress).

#include "shell/StartupLoader.h"

#include <QList>
#include <QObject>
#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class TProgressPanelController : public QObject, public TLoaderProgress
{
    Q_OBJECT
public:
    // Builds the panel as a child of `window`, shown and on top, as at
    // start; "Abbrechen" disabled.
    explicit TProgressPanelController(QWidget *window);

    // The named parts (panel, title, bar, line, button) for the window's
    // index of parts.
    QList<QObject *> parts() const;

    // Shows the panel on top of the window, or hides it.
    void showPanel() override;
    void hidePanel() override;
    // True while the panel shows in the window (whether the window itself
    // shows or not).
    bool isShown() const;
    // Places the panel in the middle of the window's frame.
    void centre() override;
    // True when the panel holds the widget (the focus, say).
    bool holds(const QWidget *w) const;

    void setTitle(const QString &text) override;   // the bold title
    void setLine(const QString &text);    // the line below the bar
    // The bar runs from 0 to `maximum`.
    void setMaximum(int maximum) override;
    int maximum() const;
    void setPosition(int position) override;
    // Holds back the bar's painting while the returned object lives (for
    // short loops that move it at every step).
    TProgressBatch batchPainting() const override;
    void setAbortEnabled(bool on);

signals:
    // "Abbrechen" was clicked.
    void abortClicked();

private:
    QWidget *window_;
    QFrame *StartPanel = nullptr;
    QLabel *SText1 = nullptr;
    QProgressBar *PBar1 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Button1 = nullptr;
};
