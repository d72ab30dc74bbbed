#pragma once
// The program's style: the platform's own, except that each standard icon
// (the file dialog's buttons and file pictures, a page frame's menu button,
// the message boxes' pictures) is made once and then handed out again.
// Every new icon object leaves the sizes it was drawn in behind in the
// program's pixmap cache, so the same picture made anew for every file
// dialog and every page frame grew the program by some kilobytes per file
// opened, until the cache's limit of some megabytes.

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class TSharedIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Around the platform's default style (nullptr) or the given one, which
    // it then owns.
    explicit TSharedIconStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> icons_;
};
