// A dialog of the main window that goes away while one of its widgets has
// the focus (the open dialog after a file was chosen) must not take the
// window down with it.

#include "PageFixture.h"
#include "TestSupport.h"

#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/StartupLoader.h"
#include "shell/WineRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

TEST(DialogFocus, DestroyingAFocusedDialogOfTheMainWindowIsSafe)
{
    TempProgramDir dir;
    QTemporaryDir prefix;
    WineRegistry::setPrefixOverride(prefix.path());
    DialogScript dialogs;
    TestServices services;
    {
        auto form = std::make_unique<TForm1>(services.settings, services.language);
        form->loader()->timer()->stop();
        partOf<QFrame>(*form, "StartPanel")->hide();
        form->show();
        QApplication::processEvents();
        // The part of a dialog that is torn down after the dialog was
        // hidden, while the focus is still on one of its widgets (as with
        // the open dialog under X11, where the main window gets the focus
        // back only later).
        auto *panel = new QWidget(form.get());
        auto *lay = new QVBoxLayout(panel);
        QList<QLineEdit *> edits;
        for (int i = 0; i < 30; ++i) {
            edits << new QLineEdit(panel);
            lay->addWidget(edits.last());
            lay->addWidget(new QTreeView(panel));
        }
        panel->show();
        edits.last()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), edits.last());
        // Something new on the window makes the command update look its
        // widgets up again; then the focus goes while the children are
        // being deleted.
        new QObject(form.get());
        delete panel;
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
    }
    WineRegistry::setPrefixOverride(QString());
}
