#pragma once
// The one seam through which the program asks the user anything: message
// boxes, input boxes, file dialogs, the colour and font dialogs and the
// print dialogs.  In the running program they are real Qt dialogs; tests
// install a responder that records every request and answers it.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace Dialogs {

enum class Kind { Information, Warning, Error, Confirmation, Custom };

// Buttons of a message box; combine with |.  The result of messageBox() is
// one of them.
enum Button : unsigned {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    NoToAll = 1u << 4,
    YesToAll = 1u << 5,
    Abort = 1u << 6,
    Retry = 1u << 7,
    Ignore = 1u << 8,
};

// German caption of a button as shown on the boxes ("Ja", "Nein für alle"...).
QString buttonText(Button b);
// German window title of a box kind ("Warnung", "Bestätigen", ...).
QString kindTitle(Kind k);

struct Request {
    enum Type { Message, Input, OpenFile, SaveFile, Directory, Color, Font, Print, PrinterSetup };
    Type type = Message;
    QWidget *parent = nullptr; // the window the dialog belongs to
    Kind kind = Kind::Information;
    QString title;
    QString text;           // message text, input prompt
    unsigned buttons = Ok;  // message boxes
    unsigned closeButton = 0; // message boxes: answer of the title bar's
                              // close button (0: the same as Escape)
    QString value;          // input box: the preset value
    QString dir;            // file dialogs: start folder or file
    QString filter;         // file dialogs: "Scripts (*.scp);;..."
    QColor color;           // colour dialog: the colour it starts with
    QFont font;             // font dialog: the font it starts with
    bool fixedPitch = false; // font dialog: fixed-pitch fonts only
    QPrinter *printer = nullptr; // print dialogs: the printer they set up; a
                                 // responder that answers Ok sets it as the
                                 // user would have
    int minPage = 0;        // print dialog: the pages on offer
    int maxPage = 0;
};

struct Answer {
    Answer(unsigned b = Cancel, const QString &t = QString()) : button(b), text(t) {}
    unsigned button;           // message box: the pressed button; input and
                               // file dialogs: Ok or Cancel
    QString text;              // input box value, chosen file or folder
    QColor color;              // colour dialog: the chosen colour
    QFont font;                // font dialog: the chosen font
};

using Responder = std::function<Answer(const Request &)>;

// Install a responder (tests).  An empty function restores the real dialogs.
void setResponder(Responder r);

// A message box.  Returns the pressed button; closing the box returns Cancel
// when it has a Cancel button, else No when it has No, else Ok.
// `closeButton` is the answer given when the box is closed with the title
// bar's close button; 0 means the same answer as Escape.
unsigned messageBox(QWidget *parent, Kind kind, const QString &text, unsigned buttons,
                    const QString &title = QString(), unsigned closeButton = 0);

// Shorthands.
void information(QWidget *parent, const QString &text);
void warning(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
unsigned confirm(QWidget *parent, const QString &text, unsigned buttons = Yes | No);

// An input box; returns false when the user cancelled.  `value` holds the
// preset and receives the entered text.
bool inputBox(QWidget *parent, const QString &title, const QString &prompt, QString &value);

// File dialogs; an empty result means cancelled.
QString openFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
QString saveFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
QString directory(QWidget *parent, const QString &title, const QString &dir);

// The colour dialog; nothing when the user cancelled.
std::optional<QColor> chooseColor(QWidget *parent, const QString &title, const QColor &initial);
// The font dialog, offering only fonts that exist on this machine (and with
// `fixedPitch` only fixed-pitch ones); nothing when the user cancelled.
std::optional<QFont> chooseFont(QWidget *parent, const QString &title, const QFont &initial, bool fixedPitch);
// The system print dialog for `printer` with the pages minPage to maxPage on
// offer: the choice of printer or PDF file, page range and copies goes into
// the printer.  False when cancelled.
bool printDialog(QWidget *parent, QPrinter *printer, int minPage, int maxPage);
// The printer set-up (paper, orientation, margins of the page) for
// `printer`.  False when cancelled.
bool printerSetup(QWidget *parent, QPrinter *printer);

} // namespace Dialogs
