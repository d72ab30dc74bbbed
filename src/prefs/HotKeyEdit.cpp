/*
 * A line edit that records a key combination as the settings' shortcut text instead of taking
 * typed characters. event() claims shortcut overrides and every key press except plain Tab and
 * Umsch+Tab and hands them to keyPressEvent. A modifier press shows the held modifiers through
 * showModifiers, which parks the last real text in confirmed_ while partial_ is set. A full
 * combination is converted with KeySequenceToShortCut and ShortCutToText. Releasing all modifiers
 * or losing focus puts the parked text back.
 */
#include "prefs/HotKeyEdit.h"

#include "language/ShortCutText.h"

#include <QKeyEvent>

namespace {
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// The modifier a modifier key stands for (whether the event counts it
// already or not depends on where it came from).
Qt::KeyboardModifiers modifierOf(int key)
{
    // Meta and AltGr fall to the default and add no modifier of their own, so only the event's
    // modifiers show for them.
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}
} // namespace

THotKeyEdit::THotKeyEdit(QWidget *parent) : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool THotKeyEdit::event(QEvent *e)
{
    // Every key goes to the edit, shortcuts of the windows and focus keys too.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps window shortcuts and key-bound actions from firing while
        // this edit has focus.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // Tab and Umsch+Tab move on to the next field as everywhere.
        const bool focusKey = (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
                              !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Tab with Ctrl or Alt is not a focus key, so for example Strg+Tab is recorded as a
        // shortcut.
        if (!focusKey) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void THotKeyEdit::showModifiers(Qt::KeyboardModifiers mods)
{
    QString s;
    if (mods & Qt::ShiftModifier)
        s += QStringLiteral("Umsch+");
    if (mods & Qt::ControlModifier)
        s += QStringLiteral("Strg+");
    if (mods & Qt::AltModifier)
        s += QStringLiteral("Alt+");
    // With no modifier left, the parked text returns, but only if a modifier display replaced it.
    if (s.isEmpty()) {
        if (partial_)
            setText(confirmed_);
        partial_ = false;
        return;
    }
    // confirmed_ is taken only on the first modifier, so pressing a second one does not save the
    // display "Strg+" as the real text.
    if (!partial_)
        confirmed_ = text();
    partial_ = true;
    setText(s);
}

void THotKeyEdit::keyPressEvent(QKeyEvent *e)
{
    e->accept();
    int key = e->key();
    Qt::KeyboardModifiers mods = e->modifiers();
    if (isModifierKey(key)) {
        // Depending on its source, a press event may or may not already count its own modifier;
        // OR-ing in modifierOf shows it either way.
        showModifiers(mods | modifierOf(key));
        return;
    }
    // Backtab reaches here only with Ctrl or Alt held. It is recorded as Tab plus Umsch, so it
    // reads like Umsch+Tab with those modifiers.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        mods |= Qt::ShiftModifier;
    }
    // Only a bare Backspace or Delete clears the edit; with Umsch, Strg or Alt it becomes a
    // shortcut like any other key.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) &&
        !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        partial_ = false;
        setText(QString());
        return;
    }
    const TShortCut sc = KeySequenceToShortCut(QKeySequence(QKeyCombination(mods, Qt::Key(key))));
    const QString t = ShortCutToText(sc);
    // The edit is left untouched, including a modifier display still showing, which a later
    // release or focus loss restores.
    if (t.isEmpty())
        return;   // a key the settings cannot name
    partial_ = false;
    setText(t);
}

void THotKeyEdit::keyReleaseEvent(QKeyEvent *e)
{
    e->accept();
    if (!partial_ || !isModifierKey(e->key()))
        return;
    // The released key's modifier is removed from those still held: with Strg and Umsch down,
    // releasing Umsch shows "Strg+".
    showModifiers(e->modifiers() & ~modifierOf(e->key()));
}

void THotKeyEdit::focusOutEvent(QFocusEvent *e)
{
    // Leaving the field mid-combination discards the modifier display and restores the last full
    // text.
    if (partial_) {
        partial_ = false;
        setText(confirmed_);
    }
    QLineEdit::focusOutEvent(e);
}
