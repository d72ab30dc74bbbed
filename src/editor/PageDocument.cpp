/*
 * Keeps a page's modified state in step with its editor. Attach hooks the editor's text and
 * modification signals, and each text change bumps the change count before the state is worked out
 * again. The state is Modified while the outright mark is set or the editor reports a change since
 * its save point; otherwise it is the base state, New or Saved. updateState announces only real
 * changes and stays silent while KeepStateEdit guards are held; the last guard to go settles the
 * state. The caption follows the state and the names, and is announced only when its text differs.
 */
#include "editor/PageDocument.h"

#include "base/Paths.h"
#include "editor/SynEdit.h"

TPageDocument::TPageDocument(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PageDocument"));
}

void TPageDocument::Attach(TSynEdit *editor)
{
    editor_ = editor;
    // The count goes up before textChanged is emitted, so listeners already read the new
    // ChangeCount().
    connect(editor, &QsciScintilla::textChanged, this, [this] {
        ++changes_;
        emit textChanged();
        updateState();
    });
    connect(editor, &QsciScintilla::modificationChanged, this, [this] { updateState(); });
    // Sets a save point on the freshly attached text and clears the mark, so the text counts as
    // unchanged in the base state.
    SetState(base_);
}

QByteArray TPageDocument::Bytes() const
{
    return editor_ ? editor_->bytesView() : QByteArray();
}

TPageDocument::Parts TPageDocument::BytesInPlace() const
{
    if (!editor_)
        return {};
    const TSynEdit::Parts p = editor_->bytesInPlace();
    return {p.first, p.second};
}

void TPageDocument::SetBytes(const QByteArray &utf8)
{
    if (editor_)
        editor_->setBytes(utf8);
}

bool TPageDocument::IsReadOnly() const
{
    return editor_ && editor_->isReadOnly();
}

void TPageDocument::SetReadOnly(bool readOnly)
{
    if (editor_)
        editor_->setReadOnly(readOnly);
}

bool TPageDocument::editorModified() const
{
    return editor_ && editor_->SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

PageState TPageDocument::State() const
{
    // Example: base Saved, no mark, and edits undone back to the save point make SCI_GETMODIFY 0,
    // so the state is Saved again.
    return marked_ || editorModified() ? PageState::Modified : base_;
}

void TPageDocument::SetState(PageState state)
{
    if (state == PageState::Modified) {
        // Undoing never clears the mark; only a later SetState(New or Saved) does.
        marked_ = true;
    } else {
        base_ = state;
        marked_ = false;
        if (editor_)
            editor_->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    }
    updateState();
}

void TPageDocument::updateState()
{
    // Held guards swallow every announcement; the last guard's destructor calls this again.
    if (keepStateEdits_ > 0)
        return;
    const PageState now = State();
    if (now == state_)
        return;
    state_ = now;
    emit stateChanged(state_);
    emitCaptionIfChanged();
    emit statusChanged();
}

TPageDocument::KeepStateEdit::KeepStateEdit(TPageDocument *doc) : doc_(doc), wasModified_(doc->IsModified())
{
    ++doc_->keepStateEdits_;
}

TPageDocument::KeepStateEdit::~KeepStateEdit()
{
    --doc_->keepStateEdits_;
    // With nested guards, only the outermost one settles the state.
    if (doc_->keepStateEdits_ > 0)
        return;
    // A text that was modified stays so (folding drops the undo history and
    // with it the save point); an unchanged one counts as unchanged.
    if (wasModified_)
        doc_->marked_ = true;
    else if (doc_->editorModified() && doc_->editor_)
        doc_->editor_->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    doc_->updateState();
}

void TPageDocument::SetOrigin(PageOrigin origin)
{
    if (origin == origin_)
        return;
    origin_ = origin;
    emit statusChanged();
}

void TPageDocument::SetFileName(const QString &fileName)
{
    // The stamp belonged to the old file; setting the same name again keeps it.
    if (fileName != fileName_)
        diskStamp_ = {};
    fileName_ = fileName;
    emitCaptionIfChanged();
}

void TPageDocument::SetUntitledName(const QString &name)
{
    untitledName_ = name;
    emitCaptionIfChanged();
}

QString TPageDocument::Caption() const
{
    QString c = fileName_.isEmpty() ? untitledName_ : FilePart(fileName_);
    if (IsModified())
        c += QLatin1Char('*');
    return c;
}

void TPageDocument::emitCaptionIfChanged()
{
    const QString c = Caption();
    if (c == caption_)
        return;
    caption_ = c;
    emit captionChanged(caption_);
}

void TPageDocument::SetFormat(const TextFormat &format)
{
    format_ = format;
    emit formatChanged(format_);
}

void TPageDocument::SetFold(int slot, const QString &entry)
{
    if (slot < 0 || slot >= FoldSlotCount)
        return;
    QString &s = folds_[size_t(slot)];
    // Filling a free slot adds 1, freeing a used one subtracts 1, and replacing one entry with
    // another leaves the count alone.
    foldCount_ += int(!entry.isEmpty()) - int(!s.isEmpty());
    s = entry;
}

void TPageDocument::ClearFolds()
{
    folds_.fill(QString());
    foldCount_ = 0;
}

void TPageDocument::FoldsChanged()
{
    emit statusChanged();
}

void TPageDocument::Reset(const QString &untitledName)
{
    ClearFolds();
    // The login goes; origin and port stay as they were.
    Ftp.User.clear();
    Ftp.Password.clear();
    Ftp.Host.clear();
    Ftp.Dir.clear();
    fileName_.clear();
    diskStamp_ = {};
    untitledName_ = untitledName;
    SetFormat(TextFormat{});   // saved like a new page
    // SetState announces statusChanged only when the state differs, so a page that was already New
    // must announce its cleared folds and login here.
    const bool stateSame = state_ == PageState::New;
    SetState(PageState::New);
    emitCaptionIfChanged();
    if (stateSame)
        emit statusChanged();
}
