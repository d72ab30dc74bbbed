#include "editor/TEd_Child.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "editor/Completion.h"
#include "editor/EditorOps.h"
#include "editor/MacroRecorder.h"
#include "editor/PageHost.h"
#include "editor/PageKeys.h"
#include "editor/SynEdit.h"
#include "language/SynUniLexer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QDropEvent>
#include <QSaveFile>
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

// Text the mouse puts in (the X11 selection pasted with the middle button,
// text dropped on the editor) reaches the page without a key; such a change
// marks the page modified all the same, so that no question is skipped.
class MouseEditWatch : public QObject
{
public:
    explicit MouseEditWatch(QObject *parent) : QObject(parent) {}
    bool active = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        bool mouseEdit = false;
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
            mouseEdit = static_cast<QMouseEvent *>(e)->button() == Qt::MiddleButton;
        } else if (e->type() == QEvent::Drop) {
            const QMimeData *md = static_cast<QDropEvent *>(e)->mimeData();
            mouseEdit = md && md->hasText() && !md->hasUrls();
        }
        if (mouseEdit && !active) {
            active = true;
            QTimer::singleShot(0, this, [this] { active = false; });
        }
        return QObject::eventFilter(o, e);
    }
};

void showWriteError(QWidget *parent, const QString &path, const QString &reason, const QString &rescuedTo)
{
    // Normally nothing on the disk has changed; only when a file written in
    // place could not get its old text back does the user need to know
    // where that text is.
    const QString state = rescuedTo.isEmpty()
                              ? QStringLiteral("Die Datei auf dem Datenträger ist unverändert.")
                              : QStringLiteral("Die Datei auf dem Datenträger ist unvollständig; ihr alter Inhalt "
                                               "wurde nach \"%1\" gerettet.")
                                    .arg(QDir::toNativeSeparators(rescuedTo));
    Dialogs::error(parent, QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.\n%2\n%3")
                               .arg(QDir::toNativeSeparators(path), reason, state));
}

} // namespace

QString TEd_Child::saveDialogTitle()
{
    return QStringLiteral("Vandor Script speichern...");
}

QString TEd_Child::fileFilter()
{
    return QStringLiteral("VandorScript (*.scp);;Textdatei (*.txt);;Alle Dateien (*)");
}

TEd_Child::TEd_Child(TPageHost *host, QWidget *parent)
    : QMdiSubWindow(parent), host_(host ? host : NullPageHost()), doc_(new TPageDocument(this))
{
    setObjectName(QStringLiteral("Ed_Child"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 360);

    SynEdit1 = new TSynEdit(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynEdit1->setAccessibleName(QStringLiteral("SynEdit1"));
    setWidget(SynEdit1);
    setFocusProxy(SynEdit1);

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

    // The view follows the document.
    connect(doc_, &TPageDocument::captionChanged, this, [this] { UpdateCaption(); });
    connect(doc_, &TPageDocument::statusChanged, this, [this] { host_->PageStatusChanged(this); });
    connect(doc_, &TPageDocument::formatChanged, this,
            [this](const TextFormat &f) { SynEdit1->setNewLineMode(sciEolMode(f.lineEnd)); });

    InstallLexer(SynEdit1, host_->Highlighter());   // colours from the shared highlighter
    applyEditorSettings(Settings.Cursor);

    connect(SynEdit1, &TSynEdit::keyDown, this, [this](QKeyEvent *e) {
        SynEdit1KeyDown(QtKeyToVirtualKey(e->key(), e->text()), e->modifiers());
    });
    connect(SynEdit1, &TSynEdit::keyUp, this, [this](QKeyEvent *e) {
        SynEdit1KeyUp(QtKeyToVirtualKey(e->key(), e->text()), e->modifiers());
    });
    connect(SynEdit1, &TSynEdit::filesDropped, this, [this](const QStringList &files) { SynEdit1DropFiles(files); });
    connect(SynEdit1, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { SynEdit1StatusChange(); });
    connect(SynEdit1, &QsciScintilla::selectionChanged, this, [this] {
        int line = 0, col = 0;
        SynEdit1->getCursorPosition(&line, &col);
        host_->PageCaretMoved(this, line + 1, col + 1);
    });
    connect(SynEdit1, &QsciScintilla::textChanged, this, [this] {
        editedSinceCaretMove_ = true;
        ++textChanges_;
    });
    auto *mouseEdits = new MouseEditWatch(this);
    SynEdit1->viewport()->installEventFilter(mouseEdits);
    connect(SynEdit1, &QsciScintilla::textChanged, this, [this, mouseEdits] {
        if (mouseEdits->active)
            MarkModified();
    });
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
    completion_ = new TCompletion(this);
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

// --- settings ----------------------------------------------------------------

void TEd_Child::applyEditorSettings(int cursorShape)
{
    const QColor paper = toQColor(Settings.Hintergrundfarbe, Qt::white);
    const QColor ink = toQColor(Settings.Textfarbe, Qt::black);
    QFont font(Settings.Fontname.isEmpty() ? QStringLiteral("Courier New") : Settings.Fontname);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(Settings.Fontsize > 0 ? Settings.Fontsize : 10);
    SynEdit1->setFont(font);
    SynEdit1->setPaper(paper);
    SynEdit1->setColor(ink);
    SynEdit1->setCaretForegroundColor(ink);
    SynEdit1->setTabWidth(Settings.Tabweite > 0 ? Settings.Tabweite : 8);
    SynEdit1->setMarginLineNumbers(0, Settings.Zeilennum);
    QFont gutter(QStringLiteral("Arial"));
    gutter.setPointSize(8);
    SynEdit1->setMarginsFont(gutter);
    if (Settings.Zeilennum) {
        const int digits = std::max(2, int(QString::number(SynEdit1->lines()).size()));
        SynEdit1->setMarginWidth(0, QString(digits + 1, QLatin1Char('0')));
    } else {
        SynEdit1->setMarginWidth(0, 0);
    }
    SynEdit1->setCaretLineVisible(Settings.Linestate);
    if (Settings.Linestate)
        SynEdit1->setCaretLineBackgroundColor(toQColor(Settings.Linecolor, QColor(255, 255, 224)));
    SynEdit1->setCaretShape(cursorShape);
}

void TEd_Child::ApplyPrefs()
{
    applyEditorSettings(Settings.Cursor);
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
    int line = 0, col = 0;
    SynEdit1->getCursorPosition(&line, &col);
    host_->PageCaretMoved(this, line + 1, col + 1);
}

bool TEd_Child::FormCloseQuery()
{
    if (host_->JobRunning() && SynEdit1->isReadOnly()) {
        host_->StopJob();
        return false;
    }
    // The text is on its way to the server; the page stays until it is.
    if (uploading_)
        return false;
    // A modified page closes once its text is saved or given up; a save
    // that failed keeps the page and its text.
    if (doc_->IsModified() && !AskSave())
        return false;
    return true;
}

void TEd_Child::FormClose()
{
    qDeleteAll(HintProposals);
    HintProposals.clear();
    doc_->Folds.fill(QString());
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
    keyDownTextChanges_ = textChanges_;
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
    // Never let an edit go unnoticed: any key that changed the text marks
    // the page, so closing it asks to save.
    else if (textChanges_ != keyDownTextChanges_ && !doc_->IsModified())
        MarkModified();
    UpdateCaretLineMarks();
}

void TEd_Child::SynEdit1StatusChange()
{
    int line = 0, col = 0;
    SynEdit1->getCursorPosition(&line, &col);
    host_->PageCaretMoved(this, line + 1, col + 1);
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
            filledThis = LoadFile(path);
        } else {
            TEd_Child *page = host_->NewPage(FilePart(path));
            if (page && !page->LoadFile(path))
                page->close();
        }
    }
}

// --- loading -----------------------------------------------------------------

bool TEd_Child::ReadText(const QString &Path)
{
    if (SynEdit1->isReadOnly())
        return false;
    QString problem;
    QByteArray utf8;
    if (!doc_->Read(Path, utf8, problem)) {
        Dialogs::error(this, problem);
        return false;
    }
    SynEdit1->setBytes(utf8);
    return true;
}

bool TEd_Child::LoadFile(const QString &Path)
{
    if (!ReadText(Path))
        return false;
    doc_->SetOrigin(PageOrigin::File);
    doc_->SetFileName(Path);
    doc_->SetState(PageState::Saved);
    UpdateCaption();
    host_->PageStatusChanged(this);
    host_->RebuildSectionTree();
    host_->AddRecentFile(Path);
    return true;
}

// --- saving ------------------------------------------------------------------

void TEd_Child::MakeBackup(const QString &Path)
{
    if (!doc_->MakeBackup())
        Dialogs::error(this, QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(Path));
}

bool TEd_Child::WriteTo(const QString &path, bool backup)
{
    // The text to write: folded sections put back, or the editor's bytes as
    // they are (no copy).
    QByteArray text;
    if (doc_->FoldCount > 0) {
        if (!UnfoldedBytes(text))
            return false;
    } else {
        text = SynEdit1->bytesView();
    }
    const TPageDocument::WriteReport r = doc_->Write(path, text, backup);
    if (r.storedAsUtf8) {
        host_->AddErrorLine(QStringLiteral("Hinweis: \"%1\" enthält Zeichen, die es in Windows-1252 "
                                           "nicht gibt, und wird als UTF-8 gespeichert.")
                                .arg(Caption()));
    }
    // A backup matters only when the file changed: a failed save leaves it
    // as it was, and one message is enough.
    if (r.backupFailed && r.ok)
        Dialogs::error(this, QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(path));
    if (!r.ok) {
        showWriteError(this, path, r.problem, r.rescuedTo);
        return false;
    }
    return true;
}

bool TEd_Child::Save()
{
    if (SynEdit1->isReadOnly())
        return true;
    if (doc_->Origin() == PageOrigin::FTP)
        return SaveToFTP();
    const QString fileName = doc_->FileName();
    const QFileInfo fi(fileName);
    if (!fileName.isEmpty() && fi.isAbsolute() && fi.exists() && fi.isFile() && QFileInfo(fi.absolutePath()).isDir()) {
        const bool result = WriteTo(fileName, true);
        if (result)
            doc_->SetState(PageState::Saved);
        host_->PageStatusChanged(this);
        return result;
    }
    // A new page or a file gone from disk: ask for a name.  The result
    // tells whether the text was written, so that nobody takes a cancelled
    // dialog for a save.
    return SaveAs();
}

bool TEd_Child::SaveAs()
{
    if (SynEdit1->isReadOnly())
        return false;
    const QString fileName = doc_->FileName();
    QString start;
    const QString name = fileName.isEmpty() ? QStringLiteral("unbekannt.scp") : FilePart(fileName);
    const QString folder = fileName.isEmpty() ? QString() : FolderPart(fileName);
    if (!folder.isEmpty()) {
        start = folder + QLatin1Char('/') + name;
    } else if (!host_->StartFolder().isEmpty()) {
        // A new page starts where the file browser is, as the open dialog does.
        start = QDir(host_->StartFolder()).filePath(name);
    } else {
        start = name;
    }
    const QString chosen = Dialogs::saveFile(this, saveDialogTitle(), start, fileFilter());
    if (chosen.isEmpty())
        return false;
    if (QFileInfo::exists(chosen)) {
        const unsigned a = Dialogs::messageBox(
            this, Dialogs::Kind::Warning,
            QStringLiteral("Datei existiert bereits.\nSoll die Datei überschrieben werden?"),
            Dialogs::Yes | Dialogs::No);
        if (a != Dialogs::Yes)
            return false;
    }
    if (!WriteTo(chosen, false))
        return false;
    doc_->SetFileName(chosen);
    doc_->SetState(PageState::Saved);
    host_->PageStatusChanged(this);
    return true;
}

bool TEd_Child::AskSave()
{
    if (SynEdit1->isReadOnly())
        return true;
    if (Settings.Autosave)
        return Save();
    const unsigned a = Dialogs::confirm(this, QStringLiteral("%1 speichern?").arg(Caption()), Dialogs::Yes | Dialogs::No);
    if (a == Dialogs::Yes)
        return Save();
    return true;
}

bool TEd_Child::SaveToFTP()
{
    if (uploading_)
        return false;
    uploading_ = true;
    const quint64 changesBefore = textChanges_;
    const bool sent = host_->SaveToFTP(this);
    uploading_ = false;
    // Text typed while the file travelled is not on the server.
    if (sent && textChanges_ == changesBefore)
        doc_->SetState(PageState::Saved);
    host_->PageStatusChanged(this);
    return sent;
}
