#pragma once
// The info window: program name, version, authors and the editor component,
// with the loaded highlighter definition's information scrolling by.  Made
// hidden at start; "Hilfe" > "Info" fills the scrolling text and shows it
// modally.  The text scrolls only while the window shows.

#include <QDialog>
#include <QLabel>
#include <QStringList>

class QPushButton;
class TKitScrollText;
class TKitStarter;
struct TSynInfo;

// The eight lines the window scrolls: a heading, the author, the e-mail
// address, the copyright line, an empty line, the remark and two empty
// lines.  A value the definition lacks leaves its label alone ("Email: ").
QStringList InfoScrollLines(const TSynInfo &Info);

// A label that shows a link: underlined while the mouse is over it or it
// has the keyboard, a hand cursor, clicked on a left press.  Tab reaches it,
// Enter or Space opens it, and a screen reader finds a link named with its
// text whose action "press" opens it.
class TInfoLinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TInfoLinkLabel(const QString &Text, QWidget *Parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void showHot();
    bool hovered_ = false;
};

class TInfoScreen : public QDialog
{
    Q_OBJECT
public:
    explicit TInfoScreen(QWidget *Parent = nullptr);
    ~TInfoScreen() override;

    QLabel *Label1 = nullptr;  // the program's name
    QLabel *Label2 = nullptr;  // the maker's line
    QLabel *Label3 = nullptr;  // "Version x.x.x.x", set by the start-up loader
    TInfoLinkLabel *JvReversedLabel1 = nullptr;  // first author: a new e-mail
    TInfoLinkLabel *JvReversedLabel2 = nullptr;  // second author: a new e-mail
    TInfoLinkLabel *JvReversedLabel3 = nullptr;  // the editor component's home page
    TKitScrollText *KitScrollText1 = nullptr;
    TKitStarter *KitStarter1 = nullptr;
    QPushButton *Button1 = nullptr;  // "Ok"

    // Where the three links lead.
    static QString Link1Target();
    static QString Link2Target();
    static QString Link3Target();

    // Scrolls Lines from their start and shows the window modally; the
    // scrolling ends when it closes.
    int ShowScrolling(const QStringList &Lines);

    void JvReversedLabel1Click();
    void JvReversedLabel2Click();
    void JvReversedLabel3Click();
    // The window closes: the text stops scrolling.
    void FormClose();

protected:
    void showEvent(QShowEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;

private:
    void openLink(const QString &Target);
};
