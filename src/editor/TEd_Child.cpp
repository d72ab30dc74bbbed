#include "editor/TEd_Child.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "editor/Completion.h"
#include "editor/EditorOps.h"
#include "editor/MacroRecorder.h"
#include "editor/PageHost.h"
#include "editor/PageKeys.h"
#include "editor/SynEdit.h"
#include "language/SynUniLexer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include <Qsci/qsciscintilla.h>


namespace {

QColor toQColor(TColor c, const QColor &fallback)
{
    const quint32 v = quint32(c);
    if ((v >> 24) != 0)   // a system colour index: use the fallback
        return fallback;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int sciEolMode(LineEnd e)
{
    switch (e) {
    case LineEnd::LF:
        return QsciScintilla::EolUnix;
    case LineEnd::CR:
        return QsciScintilla::EolMac;
    case LineEnd::CRLF:
        break;
    }
    return QsciScintilla::EolWindows;
}

} // namespace

TEd_Child::TEd_Child(TPageHost *host, QWidget *parent)
    : QMdiSubWindow(parent), ownHost_(host ? nullptr : std::make_unique<TNullPageHost>()),
      host_(host ? host : ownHost_.get()), doc_(new TPageDocument(this))
{
    setObjectName(QStringLiteral("Ed_Child"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 360);

    SynEdit1 = new TSynEdit(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynEdit1->setAccessibleName(QStringLiteral("Script"));
    setWidget(SynEdit1);
    setFocusProxy(SynEdit1);
    // The document's text is the editor's; a change of the text (by keys,
    // commands or the mouse) changes the document's state.
    doc_->Attach(SynEdit1);
    doc_->SetSite(this);

    // Window state comes from the settings when the page is shown
    // (the host's NewPage).  Folds are all free, the editor is empty.
    SectionExpanded.fill(false);

    // Editor behaviour.
    SynEdit1->setAutoIndent(true);
    SynEdit1->setIndentationsUseTabs(false);
    SynEdit1->setTabIndents(true);
    SynEdit1->setBackspaceUnindents(false);
    SynEdit1->setEdgeMode(QsciScintilla::EdgeNone);
    SynEdit1->setWrapMode(QsciScintilla::WrapNone);
    SynEdit1->setMarginType(0, QsciScintilla::NumberMargin);
    SynEdit1->setEolMode(QsciScintilla::EolWindows);
    SynEdit1->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1L);
    SynEdit1->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1L);
    // Ctrl+Y and Ctrl+Shift+Y do nothing; Ctrl+E deletes the line and
    // Ctrl+Shift+E deletes to the end of the line.
    const long ctrl = long(QsciScintilla::SCMOD_CTRL) << 16;
    const long shift = long(QsciScintilla::SCMOD_SHIFT) << 16;
    SynEdit1->SendScintilla(QsciScintilla::SCI_CLEARCMDKEY, static_cast<unsigned long>('Y' | ctrl));
    SynEdit1->SendScintilla(QsciScintilla::SCI_CLEARCMDKEY, static_cast<unsigned long>('Y' | ctrl | shift));
    SynEdit1->SendScintilla(QsciScintilla::SCI_ASSIGNCMDKEY, static_cast<unsigned long>('E' | ctrl),
                            long(QsciScintilla::SCI_LINEDELETE));
    SynEdit1->SendScintilla(QsciScintilla::SCI_ASSIGNCMDKEY, static_cast<unsigned long>('E' | ctrl | shift),
                            long(QsciScintilla::SCI_DELLINERIGHT));

    if (host_->PageContextMenu()) {
        SynEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(SynEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
            QMenu *menu = host_->PageContextMenu();
            if (menu && !menu->isEmpty())
                menu->popup(SynEdit1->viewport()->mapToGlobal(p));
        });
    }

    // The view follows the document (the window connects to it as well:
    // tab, status bar, recent files).
    connect(doc_, &TPageDocument::captionChanged, this, [this](const QString &caption) {
        if (windowTitle() != caption)
            setWindowTitle(caption);
    });
    connect(doc_, &TPageDocument::formatChanged, this,
            [this](const TextFormat &f) { SynEdit1->setNewLineMode(sciEolMode(f.lineEnd)); });

    InstallLexer(SynEdit1, host_->Highlighter());   // colours from the shared highlighter
    applyEditorSettings(settings().Cursor);
    // A new record (the preferences applied) reaches the open page at once.
    connect(&settingsStore(), &TSettingsStore::changed, this, [this] {
        if (!closing_)
            ApplyPrefs();
    });

    connect(SynEdit1, &TSynEdit::keyDown, this, [this](QKeyEvent *e) {
        SynEdit1KeyDown(QtKeyToVirtualKey(e->key(), e->text()), e->modifiers());
    });
    // The caret position reaches the status bar with the key, not only when
    // the editor reports it while it paints: the status bar is then drawn in
    // the same pass as the typed character.
    connect(SynEdit1, &TSynEdit::keyDone, this, [this] { ReportCaret(); });
    connect(SynEdit1, &TSynEdit::keyUp, this, [this](QKeyEvent *e) {
        SynEdit1KeyUp(QtKeyToVirtualKey(e->key(), e->text()), e->modifiers());
    });
    connect(SynEdit1, &TSynEdit::filesDropped, this, [this](const QStringList &files) { SynEdit1DropFiles(files); });
    connect(SynEdit1, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { SynEdit1StatusChange(); });
    connect(SynEdit1, &QsciScintilla::selectionChanged, this, [this] { ReportCaret(); });
    connect(SynEdit1, &QsciScintilla::textChanged, this, [this] { editedSinceCaretMove_ = true; });
    connect(SynEdit1, &QsciScintilla::linesChanged, this, [this] {
        if (SynEdit1->marginLineNumbers(0)) {
            const int digits = std::max(2, int(QString::number(SynEdit1->lines()).size()));
            SynEdit1->setMarginWidth(0, QString(digits + 1, QLatin1Char('0')));
        }
    });
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates o, Qt::WindowStates n) {
        if (!(o & Qt::WindowActive) && (n & Qt::WindowActive) && !closing_) {
            emit activated(this);
            if (OnActivate)
                OnActivate(this);
        }
    });

    OnActivate = [](TEd_Child *p) { p->FormActivate(); };

    // Folds and gutter first, then completion, then the macro recorder: each
    // watches the editor's keys in this order.
    attachFolding();
    completion_ = new TCompletion(this, host_->Language());
    macroRecorder_ = new TSynMacroRecorder(this);
}

TCompletion *TEd_Child::completion() const
{
    return completion_;
}

TSynMacroRecorder *TEd_Child::macroRecorder() const
{
    return macroRecorder_;
}

TEd_Child::~TEd_Child()
{
    closing_ = true;
    if (OnDestroy) {
        auto d = std::move(OnDestroy);
        OnDestroy = nullptr;
        d(this);
    }
}

// --- caption ---------------------------------------------------------------

QString TEd_Child::Caption() const
{
    return doc_->Caption();
}

void TEd_Child::SetUntitledName(const QString &name)
{
    doc_->SetUntitledName(name);
    UpdateCaption();
}

void TEd_Child::UpdateCaption()
{
    const QString caption = doc_->Caption();
    if (windowTitle() != caption)
        setWindowTitle(caption);
    host_->PageCaptionChanged(this);
}

void TEd_Child::MarkModified()
{
    doc_->MarkModified();
    // The status bar shows the page's state also when it was modified before.
    host_->PageStatusChanged(this);
}

void TEd_Child::InsertText(const QString &text)
{
    EditorOps::insertText(SynEdit1, text);
    MarkModified();
}

void TEd_Child::Clear()
{
    doc_->Reset(QStringLiteral("unbekannt.scp"));
    SynEdit1->setBytes(QByteArray());
    SynEdit1->markerDeleteAll();
    UpdateCaption();
}

// --- whole text --------------------------------------------------------------

QString TEd_Child::Text() const
{
    // NULs included; bytes that are no valid UTF-8 (a file with a byte-order
    // mark may hold them) as U+DC80 + byte, which SetText() turns back.
    const QByteArray view = SynEdit1->bytesView();
    return TextCodec::utf8ToText(view.constData(), view.size());
}

void TEd_Child::SetText(const QString &text)
{
    // The caller marks the page (or loads it).
    const TPageDocument::KeepStateEdit unmarked(doc_);
    SynEdit1->replaceAllBytes(TextCodec::textToUtf8(text));
}

QStringList TEd_Child::Lines() const
{
    return TextCodec::splitLines(Text());
}

void TEd_Child::SetLines(const QStringList &lines)
{
    SetText(TextCodec::joinLines(lines, Format().lineEnd));
}

int TEd_Child::LineCount() const
{
    const long len = SynEdit1->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    if (len <= 0)
        return 0;
    const int n = SynEdit1->lines();
    const char last = char(SynEdit1->SendScintilla(QsciScintilla::SCI_GETCHARAT, len - 1));
    return (last == '\n' || last == '\r') ? n - 1 : n;
}

// --- the view ----------------------------------------------------------------

void TEd_Child::FocusEditor(Qt::FocusReason reason)
{
    SynEdit1->setFocus(reason);
}

void TEd_Child::GotoLine(int line0)
{
    EditorOps::gotoLine(SynEdit1, line0);
}

void TEd_Child::GotoPosition(qsizetype pos)
{
    SynEdit1->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    SynEdit1->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
}

bool TEd_Child::FindNext(const QString &text, const TSearchOptions &opts)
{
    return EditorOps::findNext(SynEdit1, text, opts);
}

bool TEd_Child::ReplaceSelection(const QString &text)
{
    if (!SynEdit1->hasSelectedText() || SynEdit1->isReadOnly())
        return false;
    SynEdit1->replaceSelectedText(text);
    return true;
}

int TEd_Child::ReplaceAll(const QString &text, const QString &replacement, const TSearchOptions &opts)
{
    return EditorOps::replaceAll(SynEdit1, text, replacement, opts);
}

int TEd_Child::TabWidth() const
{
    return SynEdit1->tabWidth();
}

void TEd_Child::ReplaceTextKeepingView(const QByteArray &utf8)
{
    EditorOps::replaceAllKeepingView(SynEdit1, utf8);
}

// --- settings ----------------------------------------------------------------

TSettingsStore &TEd_Child::settingsStore() const
{
    return host_->SettingsStore();
}

const TSettings &TEd_Child::settings() const
{
    return host_->SettingsStore().current();
}

void TEd_Child::applyEditorSettings(int cursorShape)
{
    const TSettings &s = settings();
    const QColor paper = toQColor(s.Hintergrundfarbe, Qt::white);
    const QColor ink = toQColor(s.Textfarbe, Qt::black);
    QFont font(s.Fontname.isEmpty() ? QStringLiteral("Courier New") : s.Fontname);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(s.Fontsize > 0 ? s.Fontsize : 10);
    SynEdit1->setFont(font);
    SynEdit1->setPaper(paper);
    SynEdit1->setColor(ink);
    SynEdit1->setCaretForegroundColor(ink);
    SynEdit1->setTabWidth(s.Tabweite > 0 ? s.Tabweite : 8);
    SynEdit1->setMarginLineNumbers(0, s.Zeilennum);
    QFont gutter(QStringLiteral("Arial"));
    gutter.setPointSize(8);
    SynEdit1->setMarginsFont(gutter);
    if (s.Zeilennum) {
        const int digits = std::max(2, int(QString::number(SynEdit1->lines()).size()));
        SynEdit1->setMarginWidth(0, QString(digits + 1, QLatin1Char('0')));
    } else {
        SynEdit1->setMarginWidth(0, 0);
    }
    SynEdit1->setCaretLineVisible(s.Linestate);
    if (s.Linestate)
        SynEdit1->setCaretLineBackgroundColor(toQColor(s.Linecolor, QColor(255, 255, 224)));
    SynEdit1->setCaretShape(cursorShape);
}

void TEd_Child::ApplyPrefs()
{
    applyEditorSettings(settings().Cursor);
    if (TCompletion *c = CompletionOf(this))
        c->ApplyShortcuts();
}

// --- events ------------------------------------------------------------------

void TEd_Child::FormActivate()
{
    // The tree is built right after the activation, not inside it: the build
    // lets pending events run, which must not happen in the middle of Qt
    // showing or activating windows.
    if (!treeBuildPending_) {
        treeBuildPending_ = true;
        QTimer::singleShot(0, this, [this] {
            treeBuildPending_ = false;
            if (!closing_ && host_->ActivePage() == this)
                host_->RebuildSectionTree();
        });
    }
    host_->PageStatusChanged(this);
    ReportCaret();
}

bool TEd_Child::FormCloseQuery()
{
    if (host_->JobRunning() && SynEdit1->isReadOnly()) {
        host_->StopJob();
        return false;
    }
    // The text is on its way to the server; the page stays until it is.
    if (doc_->IsUploading())
        return false;
    // A modified page closes once its text is saved or given up; a save
    // that failed keeps the page and its text.
    if (doc_->IsModified() && !TDocumentService::AskSave(*doc_))
        return false;
    return true;
}

void TEd_Child::FormClose()
{
    qDeleteAll(HintProposals);
    HintProposals.clear();
    doc_->ClearFolds();
    closing_ = true;
    host_->PageClosing(this);
}

void TEd_Child::closeEvent(QCloseEvent *e)
{
    if (closing_) {
        QMdiSubWindow::closeEvent(e);
        return;
    }
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    QMdiSubWindow::closeEvent(e);
}

void TEd_Child::SynEdit1KeyDown(int Key, Qt::KeyboardModifiers)
{
    keyDownLineCount_ = SynEdit1->lines();
    if (KeyDownMarksModified(Key))
        MarkModified();
}

void TEd_Child::SynEdit1KeyUp(int Key, Qt::KeyboardModifiers)
{
    host_->PageKeyReleased(this);
    if (Key == VK::Back || Key == VK::Delete)
        RemoveCaretLineMarks();
    if (TCompletion *c = CompletionOf(this))
        c->HideMessageHint();
    if (Key == VK::F3)
        return;
    if (Key == VK::Return || Key == VK::Space)
        MarkModified();
    if (SynEdit1->lines() != keyDownLineCount_)
        MarkModified();
    UpdateCaretLineMarks();
}

void TEd_Child::CaretLineColumn(int *line, int *column)
{
    // A key reports the caret twice (after the key, and when the editor
    // tells of the move): counting the characters of the line up to the
    // caret once is enough while neither the caret nor the text moved.
    const long pos = SynEdit1->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const quint64 version = TextVersion();
    if (pos != caretAt_.pos || version != caretAt_.version) {
        EditorOps::caretLineColumn(SynEdit1, &caretAt_.line, &caretAt_.column);
        caretAt_.pos = pos;
        caretAt_.version = version;
    }
    *line = caretAt_.line;
    *column = caretAt_.column;
}

void TEd_Child::ReportCaret()
{
    int line = 0, col = 0;
    CaretLineColumn(&line, &col);
    host_->PageCaretMoved(this, line + 1, col + 1);
}

void TEd_Child::SynEdit1StatusChange()
{
    ReportCaret();
    // Undo steps never span a caret move (one made by typing is no move:
    // typed characters still undo together).
    if (!editedSinceCaretMove_) {
        SynEdit1->SendScintilla(QsciScintilla::SCI_BEGINUNDOACTION);
        SynEdit1->SendScintilla(QsciScintilla::SCI_ENDUNDOACTION);
    }
    editedSinceCaretMove_ = false;
}

void TEd_Child::SynEdit1DropFiles(const QStringList &Files)
{
    bool filledThis = false;
    for (const QString &path : Files) {
        const QFileInfo fi(path);
        if (fi.isDir())
            continue;
        if (host_->IsFileOpen(path))
            continue;
        if (!filledThis && SynEdit1->length() == 0) {
            filledThis = TDocumentService::LoadFile(*doc_, path);
        } else {
            TEd_Child *page = host_->NewPage(FilePart(path));
            if (page && !TDocumentService::LoadFile(*page->Document(), path))
                page->close();
        }
    }
}

// --- the document's site ------------------------------------------------------

QString TEd_Child::StartFolder() const
{
    return host_->StartFolder();
}

bool TEd_Child::SendToServer()
{
    return host_->SaveToFTP(this);
}
