#pragma once
// The pages of the folding tests, with or without the main window (`Pages`
// is PageTest or the window's FormTest): tab width 4, a script written to a
// file of the test and opened.

#include "PageFixture.h"

#include "base/SettingsStore.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

template <class Pages>
class FoldPages : public Pages
{
protected:
    void SetUp() override
    {
        Pages::SetUp();
        Pages::setUpSettings()->Tabweite = 4;
        Pages::settle();
    }
    TEd_Child *open(const QByteArray &bytes, const QString &name = QStringLiteral("t.scp"))
    {
        file_ = Pages::write(name, bytes);
        return Pages::open(file_);
    }
    static void caret(TEd_Child *p, int line0, int col = 0) { p->SynEdit1->setCursorPosition(line0, col); }

    QString file_;
};
