/*
 * Every way the program asks the user something goes through here. Each function first offers the
 * request to the installed responder; only when none is installed does it open the Qt dialog. The
 * responder is a function-local static that setResponder replaces and every call tests for
 * emptiness, so installing one reroutes all later dialogs. messageBox adds one push button for
 * each requested Button flag in kButtons order, chooses the Escape answer with escapeButton, and
 * maps the clicked button back to its flag. SeamMessageBox records whether the box was closed by
 * Escape or by the frame, so the frame can give a separate closeButton answer.
 */
#include "base/Dialogs.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

namespace Dialogs {

namespace {
// A function-local static, so the responder exists on first use whatever the initialisation order
// of other files.
Responder &responder()
{
    static Responder r;
    return r;
}

// The buttons in the order the boxes show them.
const Button kButtons[] = {Yes, No, Ok, Cancel, Abort, Retry, Ignore, NoToAll, YesToAll};

// Picks the answer Escape gives, in the priority Cancel, Abort, No, Ok. For example, Yes|No gives
// No and Ok|Cancel gives Cancel. With none of the four present (Yes|YesToAll), the result is
// Cancel.
unsigned escapeButton(unsigned buttons)
{
    if (buttons & Cancel)
        return Cancel;
    if (buttons & Abort)
        return Abort;
    if (buttons & No)
        return No;
    if (buttons & Ok)
        return Ok;
    return Cancel;
}
} // namespace

QString buttonText(Button b)
{
    switch (b) {
    case Ok: return QStringLiteral("OK");
    case Cancel: return QStringLiteral("Abbrechen");
    case Yes: return QStringLiteral("Ja");
    case No: return QStringLiteral("Nein");
    case NoToAll: return QStringLiteral("Nein für alle");
    case YesToAll: return QStringLiteral("Ja für alle");
    // Abort has the same caption as Cancel, which is why messageBox leaves out Abort when Cancel
    // is also requested.
    case Abort: return QStringLiteral("Abbrechen");
    case Retry: return QStringLiteral("Wiederholen");
    case Ignore: return QStringLiteral("Ignorieren");
    case None: break;
    }
    return QString();
}

QString kindTitle(Kind k)
{
    switch (k) {
    case Kind::Information: return QStringLiteral("Information");
    case Kind::Warning: return QStringLiteral("Warnung");
    case Kind::Error: return QStringLiteral("Fehler");
    case Kind::Confirmation: return QStringLiteral("Bestätigen");
    case Kind::Custom: break;
    }
    return QStringLiteral("Pendrake");
}

// An empty function makes every later call in this file fall back to the Qt dialogs.
void setResponder(Responder r) { responder() = std::move(r); }

namespace {
// A message box that tells Escape from the title bar's close button.
class SeamMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    // Set by any Escape key press that reaches the box, before it closes.
    bool escapePressed = false;
    // True when the box closes without an Escape press before it; this is taken to be the title
    // bar's close button.
    bool closedByFrame = false;

protected:
    // The key is passed on after it is noted, so Escape still triggers the box's escape button.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape)
            escapePressed = true;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (!escapePressed)
            closedByFrame = true;
        QMessageBox::closeEvent(e);
    }
};
} // namespace

unsigned messageBox(QWidget *parent, Kind kind, const QString &text, unsigned buttons,
                    const QString &title, unsigned closeButton)
{
    // A box with no buttons could give no answer, so None becomes Ok.
    if (buttons == None)
        buttons = Ok;
    // The responder gets the final title (the kind's default when none is given), and its button
    // is returned as it is.
    if (responder()) {
        Request q;
        q.type = Request::Message;
        q.parent = parent;
        q.kind = kind;
        q.title = title.isEmpty() ? kindTitle(kind) : title;
        q.text = text;
        q.buttons = buttons;
        q.closeButton = closeButton;
        return responder()(q).button;
    }
    SeamMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? kindTitle(kind) : title);
    box.setText(text);
    switch (kind) {
    case Kind::Information: box.setIcon(QMessageBox::Information); break;
    case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
    case Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Kind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case Kind::Custom: break;
    }
    // Pairs each added button with its flag, so the clicked button can be turned back into the
    // answer.
    QList<QPair<QAbstractButton *, unsigned>> map;
    for (const Button bi : kButtons) {
        if (!(buttons & bi))
            continue;
        // Abort and Cancel share a caption. When both are requested only Cancel is shown, which
        // escapeButton also prefers.
        if (bi == Abort && (buttons & Cancel))
            continue;
        // One role for all keeps the buttons in the classic order (Ja,
        // Nein, OK, Abbrechen, ..., Nein für alle, Ja für alle); Escape and
        // the answer are ours anyway.
        QPushButton *pb = box.addButton(buttonText(bi), QMessageBox::ActionRole);
        map.append({pb, unsigned(bi)});
    }
    // For example, Yes|No|Cancel makes Cancel the escape button, and Yes|No makes it No.
    const unsigned esc = escapeButton(buttons);
    for (auto &p : map) {
        if (p.second == esc)
            box.setEscapeButton(p.first);
    }
    // The default button is the first in kButtons order, e.g. Ja for Yes|No, so Enter picks it.
    if (!map.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(map.first().first));
    box.exec();
    // A frame close gets its own answer only when the caller passed a non-zero closeButton.
    // Otherwise the clicked button or the escape answer decides.
    if (box.closedByFrame && closeButton != 0)
        return closeButton;
    for (auto &p : map) {
        if (box.clickedButton() == p.first)
            return p.second;
    }
    // Reached when clickedButton matches none of the added buttons; the answer is then the same as
    // Escape.
    return esc;
}

// These three offer only OK, so the answer is discarded.
void information(QWidget *parent, const QString &text) { messageBox(parent, Kind::Information, text, Ok); }
void warning(QWidget *parent, const QString &text) { messageBox(parent, Kind::Warning, text, Ok); }
void error(QWidget *parent, const QString &text) { messageBox(parent, Kind::Error, text, Ok); }
unsigned confirm(QWidget *parent, const QString &text, unsigned buttons)
{
    return messageBox(parent, Kind::Confirmation, text, buttons);
}

// value is overwritten only on Ok, so a cancel leaves the caller's preset untouched.
bool inputBox(QWidget *parent, const QString &title, const QString &prompt, QString &value)
{
    if (responder()) {
        Request q;
        q.type = Request::Input;
        q.parent = parent;
        q.title = title;
        q.text = prompt;
        q.value = value;
        const Answer a = responder()(q);
        if (a.button != Ok)
            return false;
        value = a.text;
        return true;
    }
    QInputDialog dlg(parent);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    dlg.setOkButtonText(buttonText(Ok));
    dlg.setCancelButtonText(buttonText(Cancel));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = dlg.textValue();
    return true;
}

// Shared by the three file dialogs, and called only once a responder is known to be installed.
static Answer askFile(QWidget *parent, Request::Type type, const QString &title, const QString &dir,
                      const QString &filter)
{
    Request q;
    q.type = type;
    q.parent = parent;
    q.title = title;
    q.dir = dir;
    q.filter = filter;
    return responder()(q);
}

QString openFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    if (responder()) {
        const Answer a = askFile(parent, Request::OpenFile, title, dir, filter);
        // The chosen path comes in the answer's text. Any button other than Ok gives an empty
        // string, the same result as a cancelled Qt dialog.
        return a.button == Ok ? a.text : QString();
    }
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString saveFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    if (responder()) {
        const Answer a = askFile(parent, Request::SaveFile, title, dir, filter);
        return a.button == Ok ? a.text : QString();
    }
    // The program asks its own overwrite question where it needs one.
    return QFileDialog::getSaveFileName(parent, title, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString directory(QWidget *parent, const QString &title, const QString &dir)
{
    if (responder()) {
        const Answer a = askFile(parent, Request::Directory, title, dir, QString());
        return a.button == Ok ? a.text : QString();
    }
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

// A responder's Ok with an invalid colour counts as a cancel, just like an invalid colour from
// QColorDialog.
std::optional<QColor> chooseColor(QWidget *parent, const QString &title, const QColor &initial)
{
    if (responder()) {
        Request q;
        q.type = Request::Color;
        q.title = title;
        q.color = initial;
        const Answer a = responder()(q);
        if (a.button != Ok || !a.color.isValid())
            return std::nullopt;
        return a.color;
    }
    const QColor c = QColorDialog::getColor(initial, parent, title);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

// fixedPitch reaches the responder as a flag and the Qt dialog as MonospacedFonts; without it no
// options are set.
std::optional<QFont> chooseFont(QWidget *parent, const QString &title, const QFont &initial, bool fixedPitch)
{
    if (responder()) {
        Request q;
        q.type = Request::Font;
        q.title = title;
        q.font = initial;
        q.fixedPitch = fixedPitch;
        const Answer a = responder()(q);
        if (a.button != Ok)
            return std::nullopt;
        return a.font;
    }
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, title,
                                         fixedPitch ? QFontDialog::MonospacedFonts
                                                    : QFontDialog::FontDialogOptions());
    if (!ok)
        return std::nullopt;
    return f;
}

// The Qt dialog offers a page range bounded by minPage and maxPage and printing to a file, but
// neither a selection nor the current page.
bool printDialog(QWidget *parent, QPrinter *printer, int minPage, int maxPage)
{
    if (responder()) {
        Request q;
        q.type = Request::Print;
        q.parent = parent;
        q.printer = printer;
        q.minPage = minPage;
        q.maxPage = maxPage;
        // Only the button is read here; the responder is left to change the printer's settings.
        return responder()(q).button == Ok;
    }
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(minPage, maxPage);
    return dialog.exec() == QDialog::Accepted;
}

// True on a responder's Ok or an accepted page set-up dialog; either one receives the same printer
// pointer.
bool printerSetup(QWidget *parent, QPrinter *printer)
{
    if (responder()) {
        Request q;
        q.type = Request::PrinterSetup;
        q.parent = parent;
        q.printer = printer;
        return responder()(q).button == Ok;
    }
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Dialogs
