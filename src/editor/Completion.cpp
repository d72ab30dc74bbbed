/*
 * Drives one editor page's completion lists and word hints through Scintilla messages. Typed
 * characters arrive through SCN_CHARADDED. A full stop opens the all-in-one list, while an
 * underscore and the hint groups' key characters start single-shot timers that later run RunAutoVV
 * or the queued word hints. The event filter takes the two shortcuts and stops the timers on every
 * other key press. showList records the open list in list_ and shown_, and onSelection reads them
 * back to find the text to insert; all lengths sent to Scintilla are bytes taken through toBytes.
 */
#include "editor/Completion.h"

#include "editor/EditorOps.h"
#include "editor/TEd_Child.h"
#include "editor/SynEdit.h"
#include "language/ShortCutText.h"
#include "language/WordLists.h"
#include "language/LanguageService.h"
#include "uikit/KitMessageHint.h"

#include <QKeyEvent>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

using SB = QsciScintillaBase;

namespace {

// Control characters as separators let entries contain blanks and other printable characters;
// showList turns a list separator inside an entry into a blank.
constexpr char ListSeparator = '\x04';
constexpr char TypeSeparator = '\x05';

} // namespace

TCompletion::TCompletion(TEd_Child *page, TLanguageService &language)
    : QObject(page), lang_(language), page_(page), ed_(page->SynEdit1)
{
    setObjectName(QStringLiteral("Completion"));
    QuickInsert = lang_.QuickInsertList();
    AllInOneDisplay = lang_.AllInOneDisplayList();
    AllInOneInsert = lang_.AllInOneInsertList();
    DefnameDisplay = lang_.DefnameDisplayList();
    DefnameInsert = lang_.DefnameInsertList();
    const THint &Hints = lang_.Hints();
    // Groups run from 0 to GroupCount inclusive, so there are GroupCount + 1 lists; a group past
    // Letters or Keywords gets empty trigger characters, and onCharAdded never queues such a list.
    for (int g = 0; g <= Hints.GroupCount; ++g) {
        auto *h = new TWordHintList(page);
        h->setObjectName(QStringLiteral("HintProposal%1").arg(g));
        h->Tag = g;
        h->TriggerChars = g < Hints.Letters.size() ? Hints.Letters.at(g) : QString();
        h->InsertList = g < Hints.Keywords.size() ? Hints.Keywords.at(g) : QStringList();
        HintLists << h;
        page->HintProposals << h;
    }
    KitMessageHint1 = new TKitMessageHint(page);
    KitMessageHint1->setObjectName(QStringLiteral("KitMessageHint1"));
    KitMessageHint1->SetPosition(hpBelowRight);
    KitMessageHint1->SetStyle(hsRect);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    KitMessageHint1->SetFont(font);
    KitMessageHint1->SetFontColor(clInfoText);

    vvTimer_ = new QTimer(this);
    vvTimer_->setSingleShot(true);
    connect(vvTimer_, &QTimer::timeout, this, [this] { RunAutoVV(); });
    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    connect(hintTimer_, &QTimer::timeout, this, [this] {
        // The queue is copied and emptied before the hints run, so each queued list runs once, in
        // the order its key characters came.
        const auto lists = pending_;
        pending_.clear();
        for (TWordHintList *h : lists)
            WordHintExecute(h);
    });

    connect(ed_, &SB::SCN_CHARADDED, this, [this](int ch) { onCharAdded(ch); });
    connect(ed_, qOverload<const char *, int, int, int>(&SB::SCN_AUTOCSELECTION), this,
            [this](const char *sel, int pos, int, int) { onSelection(sel, pos); });
    // Closing the list without a choice resets list_, so a later full stop may open the all-in-one
    // list again.
    connect(ed_, &SB::SCN_AUTOCCANCELLED, this, [this] { list_ = NoList; });
    // The filter sees key presses before the editor does, so shortcuts are taken first and pending
    // timers stop before a new character can restart them.
    ed_->installEventFilter(this);
}

TCompletion *CompletionOf(const TEd_Child *page)
{
    return page ? page->completion() : nullptr;
}

// --- editor access ----------------------------------------------------------------

QString TCompletion::textBeforeCaret() const
{
    // Positions are Scintilla byte positions from the start of the caret line up to the caret.
    const long pos = ed_->SendScintilla(SB::SCI_GETCURRENTPOS);
    const long line = ed_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long start = ed_->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return ed_->text(int(start), int(pos));
}

QByteArray TCompletion::toBytes(const QString &s) const
{
    // Scintilla counts positions in bytes of the document's encoding, so every length sent to it
    // comes from this conversion.
    return ed_->isUtf8() ? s.toUtf8() : s.toLatin1();
}

void TCompletion::replaceBeforeCaret(int tokenChars, const QString &text)
{
    const QString before = textBeforeCaret();
    // The token is counted in characters and converted to bytes: "äb" in a UTF-8 document is 3
    // bytes, so the target starts 3 before the caret.
    const int bytes = int(toBytes(before.right(tokenChars)).size());
    const long pos = ed_->SendScintilla(SB::SCI_GETCURRENTPOS);
    QString t = text;
    // Each "\n" of the entry becomes the editor's own line end before conversion.
    t.replace(QLatin1Char('\n'), EditorOps::lineEnd(ed_));
    const QByteArray b = toBytes(t);
    ed_->SendScintilla(SB::SCI_SETTARGETSTART, static_cast<unsigned long>(pos - bytes));
    ed_->SendScintilla(SB::SCI_SETTARGETEND, static_cast<unsigned long>(pos));
    ed_->SendScintilla(SB::SCI_REPLACETARGET, static_cast<uintptr_t>(b.size()), b.constData());
    ed_->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(pos - bytes + b.size()));
    page_->MarkModified();
}

QPoint TCompletion::listPoint() const
{
    const long pos = ed_->SendScintilla(SB::SCI_GETCURRENTPOS);
    const int x = int(ed_->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(ed_->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, pos));
    const long line = ed_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    // The caret's x and its y plus the height of its line put the hint just below the caret,
    // mapped to screen coordinates.
    const int h = int(ed_->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    return ed_->viewport()->mapToGlobal(QPoint(x, y + h));
}

void TCompletion::stopTimers()
{
    vvTimer_->stop();
    hintTimer_->stop();
    // Queued hint lists are dropped as well, so nothing is left for a later timer run.
    pending_.clear();
}

// --- the lists ----------------------------------------------------------------------

bool TCompletion::AutoComplete()
{
    const QString token = TokenBeforeCaret(textBeforeCaret(), INT_MAX, AutoCompleteEndChars());
    QString text;
    if (!QuickInsertText(QuickInsert, token, &text))
        return false;
    replaceBeforeCaret(int(token.size()), text);
    return true;
}

void TCompletion::showList(ListKind kind, const FilteredList &items, int tokenChars, const QString &token)
{
    if (items.items.isEmpty())
        return;
    ed_->SendScintilla(SB::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(ListSeparator));
    ed_->SendScintilla(SB::SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned long>(TypeSeparator));
    // Case-insensitive matching, entries kept in the given order, hidden when nothing matches,
    // shown even for a single match, and no deletion of the rest of the word on insertion.
    ed_->SendScintilla(SB::SCI_AUTOCSETIGNORECASE, 1UL);
    ed_->SendScintilla(SB::SCI_AUTOCSETORDER, static_cast<unsigned long>(SB::SC_ORDER_CUSTOM));
    ed_->SendScintilla(SB::SCI_AUTOCSETAUTOHIDE, 1UL);
    ed_->SendScintilla(SB::SCI_AUTOCSETCHOOSESINGLE, 0UL);
    ed_->SendScintilla(SB::SCI_AUTOCSETDROPRESTOFWORD, 0UL);
    ed_->SendScintilla(SB::SCI_AUTOCSETMAXHEIGHT, 12UL);
    if (kind == AllInOneList) {
        // A further end-of-token character takes the chosen entry.
        ed_->SendScintilla(SB::SCI_AUTOCSTOPS, 0UL, "");
        ed_->SendScintilla(SB::SCI_AUTOCSETFILLUPS, 0UL, toBytes(AllInOneEndChars()).constData());
    } else {
        // The defname list has no fill-ups; its end characters close it without taking an entry.
        ed_->SendScintilla(SB::SCI_AUTOCSETFILLUPS, 0UL, "");
        ed_->SendScintilla(SB::SCI_AUTOCSTOPS, 0UL, toBytes(DefnameEndChars()).constData());
    }
    QByteArray list;
    for (int i = 0; i < items.items.size(); ++i) {
        if (i)
            list += ListSeparator;
        QByteArray item = toBytes(items.items.at(i));
        item.replace(ListSeparator, ' ');
        list += item;
    }
    // Recorded before showing, since onSelection maps the chosen text back through shown_ and
    // list_.
    shown_ = items;
    list_ = kind;
    // The typed part, in bytes, is what Scintilla matches the entries against.
    const int lenEntered = int(toBytes(token.right(tokenChars)).size());
    ed_->SendScintilla(SB::SCI_AUTOCSHOW, static_cast<unsigned long>(lenEntered), list.constData());
    // If Scintilla opened no list, list_ returns to NoList, which ShowAllInOne and RunAutoVV
    // report as their result.
    if (!ed_->SendScintilla(SB::SCI_AUTOCACTIVE))
        list_ = NoList;
}

bool TCompletion::ShowAllInOne()
{
    const QString token = TokenBeforeCaret(textBeforeCaret(), INT_MAX, AllInOneEndChars());
    const FilteredList f = FilterByPrefix(AllInOneDisplay, token);
    showList(AllInOneList, f, int(token.size()), token);
    return list_ == AllInOneList;
}

bool TCompletion::AutoVVExecute(const QString &currentInput) const
{
    return AutoVVAllowed(DefnameInsert, currentInput);
}

bool TCompletion::RunAutoVV()
{
    const QString token = TokenBeforeCaret(textBeforeCaret(), INT_MAX, DefnameEndChars());
    if (!AutoVVExecute(token))
        return false;
    showList(DefnameList, FilterByPrefix(DefnameDisplay, token), int(token.size()), token);
    return list_ == DefnameList;
}

void TCompletion::onSelection(const char *selection, int position)
{
    // list_ is read and reset first, so each choice is handled once and a new list may open
    // afterwards.
    const ListKind kind = list_;
    list_ = NoList;
    if (kind == AllInOneList) {
        // Shows the key, inserts its value.
        ed_->SendScintilla(SB::SCI_AUTOCCANCEL);
        const QString chosen = ed_->isUtf8() ? QString::fromUtf8(selection) : QString::fromLatin1(selection);
        // indexOf takes the first shown item equal to the choice; shown_.indexes maps it to its
        // entry in the unfiltered lists.
        const int i = shown_.items.indexOf(chosen);
        if (i < 0)
            return;
        const int src = shown_.indexes.at(i);
        const QString value = src < AllInOneInsert.size() ? AllInOneInsert.at(src) : QString();
        const long pos = ed_->SendScintilla(SB::SCI_GETCURRENTPOS);
        const QByteArray b = toBytes(value);
        // position is where the list's word began; the text from there to the caret is replaced by
        // the value.
        ed_->SendScintilla(SB::SCI_SETTARGETSTART, static_cast<unsigned long>(position));
        ed_->SendScintilla(SB::SCI_SETTARGETEND, static_cast<unsigned long>(pos));
        ed_->SendScintilla(SB::SCI_REPLACETARGET, static_cast<uintptr_t>(b.size()), b.constData());
        ed_->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(position + b.size()));
        page_->MarkModified();
    } else if (kind == DefnameList) {
        // The editor puts the chosen line in place of the typed name.
        QTimer::singleShot(0, page_, [p = page_] { p->MarkModified(); });
    }
}

// --- word hints -------------------------------------------------------------------

bool TCompletion::WordHintExecute(TWordHintList *sender)
{
    if (!sender)
        return false;
    try {
        const int g = sender->Tag;
        const THint &Hints = lang_.Hints();
        if (g < 0 || g > Hints.GroupCount || g >= Hints.Texts.size())
            return false;
        const QString before = textBeforeCaret();
        const long pos = ed_->SendScintilla(SB::SCI_GETCURRENTPOS);
        const long line = ed_->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
        QString text = ed_->text(int(line));
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        QString hint;
        // The caret's character count plus one is passed: with "ab" before the caret, 3.
        if (!WordHintText(text, int(before.size()) + 1, sender->InsertList, Hints.Texts.at(g), sender->TriggerChars,
                          &hint))
            return false;
        const QPoint at = listPoint();
        KitMessageHint1->ShowMessage(hint, at.x(), at.y());
        return true;
    } catch (...) {
        // Any exception while building or showing the hint counts as no hint.
        return false;
    }
}

void TCompletion::ApplyShortcuts()
{
    lang_.DecodeCompletionShortCuts();
}

void TCompletion::HideMessageHint()
{
    if (KitMessageHint1)
        KitMessageHint1->HideMessage();
}

void TCompletion::onCharAdded(int ch)
{
    const QChar c(ch);
    if (ch == '.' && list_ == NoList) {
        // Opened once the editor is done with the full stop, which would
        // otherwise count as the first end character typed into the list.
        QTimer::singleShot(0, this, [this] {
            if (list_ == NoList && !ed_->SendScintilla(SB::SCI_AUTOCACTIVE))
                ShowAllInOne();
        });
    }
    if (ch == '_') {
        // Each underscore restarts the single-shot timer, so the defname list opens only
        // TimerInterval ms after the last one.
        vvTimer_->start(TimerInterval);
    }
    for (TWordHintList *h : HintLists) {
        // A list is queued once however often its key is typed; each such key restarts the hint
        // timer, so hints appear after a pause in typing.
        if (!h->TriggerChars.isEmpty() && h->TriggerChars.contains(c)) {
            if (!pending_.contains(h))
                pending_ << h;
            hintTimer_->start(TimerInterval);
        }
    }
}

bool TCompletion::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == ed_ && (ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride)) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        // A keypad shortcut ("Num 1") wants the keypad key; any other one
        // also fires from the keypad's copy of its key (arrows, Enter ...).
        const QKeyCombination full(ke->modifiers(), Qt::Key(ke->key()));
        // plain drops KeypadModifier, so a shortcut on an ordinary key also matches its keypad
        // copy; only a sequence's first key is compared.
        const QKeyCombination plain(ke->modifiers() & ~Qt::KeypadModifier, Qt::Key(ke->key()));
        auto matches = [&](const QKeySequence &s) { return !s.isEmpty() && (s[0] == full || s[0] == plain); };
        const bool ac = matches(lang_.AcShortCut());
        const bool aio = matches(lang_.AioShortCut());
        if (ac || aio) {
            // Accepting the override keeps other shortcuts from taking the key, which then returns
            // as a KeyPress handled below.
            if (ev->type() == QEvent::ShortcutOverride) {
                ke->accept();
                return true;
            }
            // In a read-only editor the shortcut is swallowed without effect.
            if (ed_->isReadOnly())
                return true;
            stopTimers();
            if (ac)
                AutoComplete();
            else
                ShowAllInOne();
            return true;
        }
        // Any other key press cancels the pending timers; a character it adds may start them again
        // through SCN_CHARADDED.
        if (ev->type() == QEvent::KeyPress)
            stopTimers();
    }
    return QObject::eventFilter(obj, ev);
}
