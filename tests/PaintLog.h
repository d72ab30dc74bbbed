#pragma once
// Watches a widget's paint events: how many came and which rectangles they
// were for (the repaint-economy tests).

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QWidget>

class PaintLog : public QObject
{
public:
    PaintLog() = default;
    explicit PaintLog(QWidget *Watched) { Watched->installEventFilter(this); }
    QList<QRect> rects;
    int count() const { return int(rects.size()); }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent *>(e)->rect());
        return false;
    }
};
