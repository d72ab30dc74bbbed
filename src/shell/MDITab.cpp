#include "shell/MDITab.h"

TMDITab::TMDITab(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("MDITab1"));
    setAccessibleName(QStringLiteral("MDITab1"));
}
