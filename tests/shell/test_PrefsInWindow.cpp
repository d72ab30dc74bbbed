// The preferences dialog with the main window as its host: open pages
// follow the settings, the tools menu is rebuilt and its tools run, and a
// new completion shortcut works on pages opened afterwards.

#include "FormTest.h"
#include "PrefsFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/Completion.h"
#include "language/SyntaxFile.h"
#include "language/WordLists.h"
#include "prefs/ColorButton.h"
#include "prefs/HotKeyEdit.h"
#include "shell/DocumentController.h"
#include "shell/TForm1.h"

#include <QAction>
#include <Qsci/qscilexer.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class PrefsInWindow : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Made with the other dialog windows, the main window as its host.
        dlg_ = form_->dialogWindows().Prefsscreen;
        ASSERT_NE(dlg_, nullptr);
    }
    void TearDown() override
    {
        language().setQuickInsertList({});
        language().setCompletionShortCuts(QKeySequence(), QKeySequence());
        FormTest::TearDown();
    }

    void open()
    {
        dlg_->Fill();
        dlg_->show();
        settle();
    }

    QList<QAction *> toolActions() const
    {
        return part<QObject>("ToolsActionList")->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    }

    TPrefsscreen *dlg_ = nullptr;
};

} // namespace

TEST_F(PrefsInWindow, OpenPagesAndNewPagesFollowTheSettings)
{
    TEd_Child *a = form_->NewChild(QStringLiteral("a"));
    TEd_Child *b = form_->NewChild(QStringLiteral("b"));
    settle();
    open();
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(13);
    mono.setItalic(true);
    dialogs_.answerFont(mono);
    dlg_->FontWahl->click();
    dlg_->SpinEdit2->setValue(7);
    dlg_->CheckBox7->click();
    dlg_->ComboBox2->setCurrentIndex(2);   // "Horizontale Line"
    dlg_->CheckBox9->click();              // no active line colour
    dlg_->OKButton->click();
    settle();

    TEd_Child *c = form_->NewChild(QStringLiteral("c"));
    settle();
    for (TEd_Child *p : {a, b, c}) {
        SCOPED_TRACE(p->Caption().toStdString());
        TSynEdit *e = p->SynEdit1;
        EXPECT_EQ(e->tabWidth(), 7);
        EXPECT_TRUE(e->marginLineNumbers(0));
        EXPECT_GT(e->marginWidth(0), 0);
        EXPECT_EQ(e->caretShape(), TSynEdit::HorizontalLine);
        EXPECT_FALSE(e->SendScintilla(QsciScintilla::SCI_GETCARETLINEVISIBLE));
        // name and size only: open and new pages look alike
        ASSERT_NE(e->lexer(), nullptr);
        EXPECT_EQ(e->lexer()->font(0).family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(e->SendScintilla(QsciScintilla::SCI_STYLEGETSIZE, 0UL), 13);
        EXPECT_FALSE(e->SendScintilla(QsciScintilla::SCI_STYLEGETITALIC, 0UL));
    }
    EXPECT_EQ(settings().Fontname, QStringLiteral("DejaVu Sans Mono"));
}

// "Zeilennummern" counts at once but shows on an open page only at the next
// apply: ticked and cancelled, it reaches the pages when the dialog is
// confirmed the next time, although nothing else changed then.  A dialog
// confirmed without any change leaves the pages and the tools menu alone.
TEST_F(PrefsInWindow, LineNumbersOfACancelledDialogShowAtTheNextApply)
{
    TEd_Child *page = form_->NewChild(QStringLiteral("a"));
    settle();
    QSignalSpy changed(&form_->settingsStore(), &TSettingsStore::changed);
    // The first "OK" changes the record: no profile is listed, so Profil
    // becomes -1.  The second finds nothing to change.
    open();
    dlg_->OKButton->click();
    ASSERT_EQ(settings().Profil, -1);
    ASSERT_EQ(changed.count(), 1);
    const QList<QAction *> tools = toolActions();
    changed.clear();
    open();
    dlg_->OKButton->click();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(toolActions(), tools);   // not rebuilt

    open();
    dlg_->CheckBox7->click();
    dlg_->CancelButton->click();
    settle();
    EXPECT_TRUE(settings().Zeilennum);
    EXPECT_FALSE(page->SynEdit1->marginLineNumbers(0));
    EXPECT_EQ(changed.count(), 0);
    TEd_Child *later = form_->NewChild(QStringLiteral("b"));
    settle();
    EXPECT_TRUE(later->SynEdit1->marginLineNumbers(0));

    open();
    EXPECT_TRUE(dlg_->CheckBox7->isChecked());
    dlg_->OKButton->click();
    settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(page->SynEdit1->marginLineNumbers(0));
    EXPECT_GT(page->SynEdit1->marginWidth(0), 0);
}

TEST_F(PrefsInWindow, ToolSlotRunsTheScriptOnTheCurrentFile)
{
    const QString out = path(QStringLiteral("argumente.txt"));
    const QString prg = write(QStringLiteral("Werkzeug.sh"),
                              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(out).toUtf8());
    QFile::setPermissions(prg, QFile::permissions(prg) | QFileDevice::ExeOwner);
    const QString scp = write(QStringLiteral("items.scp"), "[ITEMDEF 0f51]\r\n");
    TEd_Child *page = form_->documents()->OpenPath(scp);
    ASSERT_NE(page, nullptr);
    settle();
    const int fixed = int(part<QMenu>("Tools1")->actions().size());
    ASSERT_EQ(fixed, 3);

    open();
    dlg_->PageControl1->setCurrentWidget(dlg_->TabWerkzeuge);
    dlg_->ListBox4->setCurrentRow(0);
    dialogs_.answerText(prg, Dialogs::Ok);
    dlg_->JvFilenameEdit1Button->click();
    dlg_->Edit3->setText(QStringLiteral("-f %F -d %P -n %D"));
    pressKey(dlg_->Edit3, Qt::Key_Return);
    dlg_->ApplyButton->click();
    // applying again leaves one entry and one action per tool
    dlg_->ApplyButton->click();
    dlg_->OKButton->click();
    settle();

    ASSERT_EQ(toolActions().size(), 1);
    QAction *tool = toolActions().first();
    EXPECT_EQ(tool->objectName(), QStringLiteral("MyToolAction1"));
    EXPECT_EQ(tool->text(), QStringLiteral("Werkzeug"));
    EXPECT_EQ(part<QMenu>("Tools1")->actions().size(), fixed + 1);
    EXPECT_EQ(part<QMenu>("Tools1")->actions().last(), tool);
    EXPECT_EQ(settings().PrgWorkDir[0], QFileInfo(prg).absolutePath() + QLatin1Char('/'));

    tool->trigger();
    QElapsedTimer t;
    t.start();
    QByteArray args;
    while (t.elapsed() < 10000) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly))
            args = f.readAll();
        if (args.endsWith("items.scp\n"))
            break;
        QThread::msleep(20);
    }
    const QString dir = QFileInfo(scp).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(QString::fromUtf8(args), QStringLiteral("-f\n%1\n-d\n%2\n-n\nitems.scp\n").arg(scp, dir));
}

TEST_F(PrefsInWindow, NewCompletionShortcutWorksOnPagesOpenedAfterwards)
{
    language().setQuickInsertList({"ife", "=IF <ARGN>", "=ENDIF"});
    language().DecodeCompletionShortCuts(settings().ShortkeyAC, settings().ShortkeyAIO);   // as at start
    TEd_Child *before = form_->NewChild(QStringLiteral("vorher"));
    settle();
    open();
    dlg_->JvHotKeyEx1->setFocus();
    pressKey(dlg_->JvHotKeyEx1, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(dlg_->JvHotKeyEx1->text(), QStringLiteral("Strg+J"));
    dlg_->OKButton->click();
    settle();
    EXPECT_EQ(settings().ShortkeyAC, QStringLiteral("Strg+J"));

    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *after = form_->ActiveChild();
    ASSERT_NE(after, before);
    for (TEd_Child *p : {after, before}) {
        SCOPED_TRACE(p->Caption().toStdString());
        part<QMdiArea>("MdiArea")->setActiveSubWindow(p);
        p->SynEdit1->setFocus();
        type(p, QStringLiteral("ife"));
        key(p, Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(p->Text(), QStringLiteral("IF <ARGN>\r\nENDIF"));
    }
}

TEST_F(PrefsInWindow, EinstellungenOpensTheDialogAndNewColoursReachOpenPages)
{
    // The main window's highlighter with four keyword groups and a page
    // whose first word belongs to the first ("Befehle", red).
    {
        auto root = std::make_unique<TSynRange>();
        TSynInfo info;
        QStringList messages;
        ParseSyntaxLines(SmallSyntax(), *root, info, messages, settings().Hintergrundfarbe);
        form_->highlighter()->SetRules(std::move(root));
    }
    TEd_Child *page = form_->NewChild(QStringLiteral("farben"));
    page->SynEdit1->setText(QStringLiteral("if x\r\n"));
    settle();
    auto foreAt = [page](long pos) {
        TSynEdit *e = page->SynEdit1;
        e->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
        const long style = e->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(pos));
        return e->SendScintilla(QsciScintilla::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    };
    ASSERT_EQ(foreAt(0), 0x0000FF);

    QAction *open = form_->action(QStringLiteral("Open_Settings"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Einstellungen"));
    ASSERT_TRUE(part<QMenu>("Bearbeiten1")->actions().contains(open));
    bool shown = false;
    // The dialog is modal: the test acts from inside its event loop.
    QTimer::singleShot(0, dlg_, [&] {
        shown = dlg_->isVisible() && dlg_->isModal();
        // filled from the settings and the highlighter
        EXPECT_EQ(dlg_->ListBox1->count(), 4);
        EXPECT_EQ(dlg_->JvColorButton1->colorValue(), 0x0000FF);
        dlg_->PageControl1->setCurrentWidget(dlg_->TabSyntax);
        for (QAction *a : dlg_->JvColorButton1->menu()->actions()) {
            if (a->text() == QStringLiteral("Blau"))
                a->trigger();
        }
        dlg_->OKButton->click();
    });
    open->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dlg_->isVisible());
    settle();
    EXPECT_EQ(foreAt(0), 0xFF0000);
    EXPECT_EQ(form_->highlighter()->SymbolGroup(0)->Attributes->Foreground, 0xFF0000);
}
