#pragma once
// The small message window that shows a word hint below right of a screen
// point (the page's KitMessageHint1).  Shown on demand, independent of the
// mouse; hidden by the page on the next key release.

#include <QLabel>

class TWordHintWindow : public QLabel
{
    Q_OBJECT
public:
    explicit TWordHintWindow(QWidget *owner = nullptr);

    // Shows the text (line breaks allowed) with its top left at (x, y),
    // replacing a message that shows.
    void ShowMessage(const QString &text, int x, int y);
    void HideMessage();
    bool IsShowing() const { return showing_; }

private:
    bool showing_ = false;
};
