#pragma once
// The tab bar: one tab per editor page, kept in step with the child windows.

#include <QTabBar>

class TMDITab : public QTabBar
{
    Q_OBJECT
public:
    explicit TMDITab(QWidget *parent = nullptr);
};
