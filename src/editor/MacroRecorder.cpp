#include "editor/MacroRecorder.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QKeyEvent>

TSynMacroRecorder::TSynMacroRecorder(TEd_Child *page) : QsciMacro(page->SynEdit1), page_(page)
{
    setObjectName(QStringLiteral("SynMacro"));
    // Ending a recording cuts every connection from the editor to the
    // recorder, so the keys are watched on the page's behalf.
    connect(page->SynEdit1, &TSynEdit::keyDown, page, [page](QKeyEvent *e) {
        if (TSynMacroRecorder *r = of(page); r && r->handleKey(e->key(), e->modifiers()))
            e->accept();
    });
}

void TSynMacroRecorder::toggleRecording()
{
    if (state_ == Recording)
        endRecording();
    else if (state_ == Stopped)
        startRecording();
}

void TSynMacroRecorder::startRecording()
{
    if (state_ != Stopped)
        return;
    // A new recording replaces the old macro.
    QsciMacro::startRecording();
    state_ = Recording;
    empty_ = true;
}

void TSynMacroRecorder::endRecording()
{
    if (state_ != Recording)
        return;
    QsciMacro::endRecording();
    state_ = Stopped;
    empty_ = save().isEmpty();
}

void TSynMacroRecorder::play()
{
    if (state_ != Stopped || empty_)
        return;
    QsciScintilla *ed = page_->SynEdit1;
    if (ed->isReadOnly())
        return;
    bool changed = false;
    const auto watch = connect(ed, &QsciScintilla::textChanged, this, [&changed] { changed = true; });
    state_ = Playing;
    QsciMacro::play();
    state_ = Stopped;
    disconnect(watch);
    // The played keys changed the text, and with it the document's state.
    if (changed)
        page_->UpdateCaretLineMarks();
}

bool TSynMacroRecorder::handleKey(int qtKey, Qt::KeyboardModifiers mods)
{
    const Qt::KeyboardModifiers m = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m != Qt::ShiftModifier)
        return false;
    if (qtKey == Qt::Key_F11) {
        toggleRecording();
        return true;
    }
    if (qtKey == Qt::Key_F12) {
        play();
        return true;
    }
    return false;
}

TSynMacroRecorder *TSynMacroRecorder::of(const TEd_Child *page)
{
    return page ? page->macroRecorder() : nullptr;
}
