// The program's style hands out each standard icon as one object, so that
// file dialogs and page frames made over and over again draw from the same
// cached pictures instead of adding new ones every time.

#include "shell/SharedIconStyle.h"

#include <QApplication>
#include <QFileDialog>
#include <QStyleFactory>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

TEST(SharedIconStyle, EachStandardIconIsOneObject)
{
    TSharedIconStyle style;
    for (QStyle::StandardPixmap sp : {QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_TitleBarMenuButton,
                                      QStyle::SP_FileDialogBack, QStyle::SP_DialogOpenButton,
                                      QStyle::SP_MessageBoxWarning}) {
        const QIcon first = style.standardIcon(sp);
        EXPECT_FALSE(first.isNull()) << sp;
        EXPECT_EQ(style.standardIcon(sp).cacheKey(), first.cacheKey()) << sp;
    }
    // Different pictures stay different, and so do the two directions.
    EXPECT_NE(style.standardIcon(QStyle::SP_FileIcon).cacheKey(), style.standardIcon(QStyle::SP_DirIcon).cacheKey());
    QWidget rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    EXPECT_NE(style.standardIcon(QStyle::SP_ArrowBack, nullptr, &rightToLeft).cacheKey(),
              style.standardIcon(QStyle::SP_ArrowBack).cacheKey());
}

TEST(SharedIconStyle, FileDialogsMadeOneAfterTheOtherShareTheirIcons)
{
    const QString oldStyle = QApplication::style()->name();
    QApplication::setStyle(new TSharedIconStyle);
    auto buttonIcon = [] {
        QFileDialog d(nullptr, QStringLiteral("Vandor Script laden..."));
        d.setOption(QFileDialog::DontUseNativeDialog);
        auto *back = d.findChild<QToolButton *>(QStringLiteral("backButton"));
        return back ? back->icon().cacheKey() : 0;
    };
    const qint64 first = buttonIcon();
    const qint64 second = buttonIcon();
    QApplication::setStyle(QStyleFactory::create(oldStyle));
    EXPECT_NE(first, 0);
    EXPECT_EQ(first, second);
}
