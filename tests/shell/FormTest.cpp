#include "FormTest.h"

#include "editor/TEd_Child.h"
#include "shell/DialogWindows.h"
#include "shell/TForm1.h"
#include "shell/WineRegistry.h"

#include <QApplication>
#include <QFrame>
#include <QTimer>

FormTest::FormTest() = default;
FormTest::~FormTest() = default;

void FormTest::SetUp()
{
    WineRegistry::setPrefixOverride(prefix_.path());
    form_ = std::make_unique<TForm1>();
    CreateDialogWindows(form_.get());
    form_->LoadRunner->stop();
    form_->StartPanel->hide();
    form_->show();
    // After the window read its settings.
    Settings.Backup = false;
    Settings.Autosave = false;
    settle();
}

void FormTest::TearDown()
{
    form_.reset();
    PageTest::TearDown();
    WineRegistry::setPrefixOverride(QString());
}

TEd_Child *FormTest::open(const QString &path)
{
    TEd_Child *page = form_->OpenPath(path);
    settle();
    return page;
}

void discardForm(std::unique_ptr<TForm1> &form)
{
    if (form) {
        for (TEd_Child *p : form->Pages()) {
            p->SetState(PageState::Saved);
        }
    }
    DialogScript quiet;
    quiet.setDefault(Dialogs::Answer{Dialogs::No, {}});
    form.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
