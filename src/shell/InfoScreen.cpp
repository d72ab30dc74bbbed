/*
 * Builds the modal info dialog and its link labels. InfoScrollLines turns a highlighter
 * definition's info into the lines that ShowScrolling hands to the scroll text before exec(), and
 * hideEvent stops the scrolling on every close. Each TInfoLinkLabel emits clicked on a left press,
 * on Return, Enter or Space, or on a screen reader's press action, and the dialog answers by
 * handing that label's target to the starter. The accessibility factory that makes the labels read
 * as links is installed once, by the first label built.
 */
#include "shell/InfoScreen.h"

#include "language/SynUniSyn.h"

#include "uikit/KitScrollText.h"
#include "uikit/KitStarter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

QStringList InfoScrollLines(const TSynInfo &Info)
{
    return {QStringLiteral("Syntax Definition von:"),
            QStringLiteral("Name: ") + Info.Author,
            QStringLiteral("Email: ") + Info.Email,
            QStringLiteral("Copyright: ") + Info.Copyright,
            QString(),
            Info.Remark,
            QString(),
            QString()};
}


namespace {
// The program's people.  The addresses lie in a domain reserved for
// examples: they open a new e-mail and reach nobody.
const char *const Author1 = "Pendrake-Team";
const char *const Author1Mail = "team@pendrake.example";
const char *const Author2 = "Highlighter-Team";
const char *const Author2Mail = "highlighter@pendrake.example";
const char *const EditorName = "QScintilla";
const char *const EditorHome = "https://www.riverbankcomputing.com/software/qscintilla/";

// What a screen reader finds of a link label: a link named with its text,
// described with its target (the tool tip), opened by the action "press".
class LinkLabelAccessible : public QAccessibleWidget
{
public:
    // Reports the label to accessibility tools with the Link role instead of a plain label's role.
    explicit LinkLabelAccessible(TInfoLinkLabel *Label) : QAccessibleWidget(Label, QAccessible::Link) {}

    QString text(QAccessible::Text T) const override
    {
        // Falls back to the visible text as the name only when no accessible name was set, so an
        // explicit name still wins.
        if (T == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const TInfoLinkLabel *>(widget())->text();
        return QAccessibleWidget::text(T);
    }
    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString &Action) override
    {
        if (Action == pressAction()) {
            // Emits the same clicked signal as a mouse press or a key, so every way of activating
            // reaches one slot.
            emit static_cast<TInfoLinkLabel *>(widget())->clicked();
            return;
        }
        QAccessibleWidget::doAction(Action);
    }
    QStringList keyBindingsForAction(const QString &Action) const override
    {
        // Advertises the keys keyPressEvent handles, apart from keypad Enter.
        if (Action == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(Action);
    }
};

QAccessibleInterface *linkLabelAccessible(const QString &ClassName, QObject *Object)
{
    // Answers only for widgets of this class; returning null lets Qt ask its other factories and
    // build its default interface.
    if (ClassName == QLatin1String("TInfoLinkLabel") && Object && Object->isWidgetType())
        return new LinkLabelAccessible(static_cast<TInfoLinkLabel *>(Object));
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------

TInfoLinkLabel::TInfoLinkLabel(const QString &Text, QWidget *Parent) : QLabel(Text, Parent)
{
    // The function-local static runs the factory install exactly once per process, on the first
    // label built, however many labels follow.
    static const bool accessible = [] {
        QAccessible::installFactory(linkLabelAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    // Dark blue text gives the label a link's look without rich text.
    p.setColor(QPalette::WindowText, QColor(0, 0, 160));
    setPalette(p);
}

void TInfoLinkLabel::showHot()
{
    QFont f = font();
    // Hover and focus both count: moving the mouse off a focused label keeps it underlined until
    // it also loses focus.
    f.setUnderline(hovered_ || hasFocus());
    setFont(f);
}

void TInfoLinkLabel::enterEvent(QEnterEvent *Event)
{
    QLabel::enterEvent(Event);
    hovered_ = true;
    showHot();
}

void TInfoLinkLabel::leaveEvent(QEvent *Event)
{
    QLabel::leaveEvent(Event);
    hovered_ = false;
    showHot();
}

void TInfoLinkLabel::focusInEvent(QFocusEvent *Event)
{
    QLabel::focusInEvent(Event);
    showHot();
}

void TInfoLinkLabel::focusOutEvent(QFocusEvent *Event)
{
    QLabel::focusOutEvent(Event);
    showHot();
}

void TInfoLinkLabel::keyPressEvent(QKeyEvent *Event)
{
    const int key = Event->key();
    // Shift is allowed, Ctrl or Alt are not; any other key goes on to QLabel.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(Event);
}

void TInfoLinkLabel::mousePressEvent(QMouseEvent *Event)
{
    // Acts on the press, not on release; other buttons fall through to QLabel.
    if (Event->button() == Qt::LeftButton) {
        Event->accept();
        emit clicked();
        return;
    }
    QLabel::mousePressEvent(Event);
}

// ---------------------------------------------------------------------------

TInfoScreen::TInfoScreen(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("InfoScreen"));
    setWindowTitle(QStringLiteral("Info"));

    // Sets the object name and returns the same pointer, so creating, naming and assigning fit in
    // one line.
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Label1 = named(new QLabel(QStringLiteral("Pendrake")), "Label1");
    QFont title = Label1->font();
    // The title is 1.8 times the default size: a 9 pt font gives 16.2 pt, bold.
    title.setPointSizeF(title.pointSizeF() * 1.8);
    title.setBold(true);
    Label1->setFont(title);
    Label3 = named(new QLabel(QStringLiteral("Version x.x.x.x")), "Label3");
    Label2 = named(new QLabel(QString::fromUtf8("Ein Script-Editor für Vandorserver")), "Label2");

    JvReversedLabel1 = named(new TInfoLinkLabel(QString::fromLatin1(Author1)), "JvReversedLabel1");
    JvReversedLabel2 = named(new TInfoLinkLabel(QString::fromLatin1(Author2)), "JvReversedLabel2");
    JvReversedLabel3 = named(new TInfoLinkLabel(QString::fromLatin1(EditorName)), "JvReversedLabel3");
    JvReversedLabel1->setToolTip(QString::fromLatin1(Author1Mail));
    JvReversedLabel2->setToolTip(QString::fromLatin1(Author2Mail));
    JvReversedLabel3->setToolTip(QString::fromLatin1(EditorHome));
    connect(JvReversedLabel1, &TInfoLinkLabel::clicked, this, &TInfoScreen::JvReversedLabel1Click);
    connect(JvReversedLabel2, &TInfoLinkLabel::clicked, this, &TInfoScreen::JvReversedLabel2Click);
    connect(JvReversedLabel3, &TInfoLinkLabel::clicked, this, &TInfoScreen::JvReversedLabel3Click);

    KitScrollText1 = new TKitScrollText(this);
    KitScrollText1->SetName(QStringLiteral("KitScrollText1"));
    KitScrollText1->setAccessibleName(QStringLiteral("Syntax Definition"));
    KitScrollText1->setFixedSize(409, 51);
    KitScrollText1->SetInterval(150);
    KitScrollText1->SetTransparent(true);
    KitScrollText1->SetAlignment(taLeftJustify);
    KitScrollText1->Bevel()->SetEdgeStyle(etBump);
    KitScrollText1->Bevel()->SetMode(bmCustom);
    QFont scrollFont(QStringLiteral("Arial"));
    scrollFont.setPixelSize(12);
    KitScrollText1->setFont(scrollFont);

    // One starter serves all three links; openLink sets its command each time.
    KitStarter1 = new TKitStarter(this);
    KitStarter1->SetName(QStringLiteral("KitStarter1"));

    Button1 = named(new QPushButton(QStringLiteral("Ok")), "Button1");
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *people = new QGridLayout;
    people->setHorizontalSpacing(12);
    // Puts a caption in column 0 and the value in column 1, which the stretch below lets take the
    // spare width.
    auto row = [&](int r, const QString &caption, QWidget *value) {
        people->addWidget(new QLabel(caption), r, 0);
        people->addWidget(value, r, 1);
    };
    row(0, QStringLiteral("Autor:"), JvReversedLabel1);
    row(1, QStringLiteral("Highlighter Grundsystem: "), JvReversedLabel2);
    // The third row repeats the first author's name as a plain label, not a link.
    row(2, QStringLiteral("Beta Tester (XP):"), new QLabel(QString::fromLatin1(Author1)));
    people->setColumnStretch(1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addStretch(1);
    bottom->addWidget(JvReversedLabel3);
    bottom->addSpacing(12);
    bottom->addWidget(Button1);

    auto *l = new QVBoxLayout(this);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);
    l->addWidget(Label1);
    l->addWidget(Label3);
    l->addSpacing(6);
    l->addLayout(people);
    l->addSpacing(6);
    l->addWidget(KitScrollText1);
    l->addLayout(bottom);
}

TInfoScreen::~TInfoScreen()
{
}

// The two author targets put the mail scheme in front of the address; the third is the page
// address as it stands.
QString TInfoScreen::Link1Target() { return QStringLiteral("Mailto:") + QString::fromLatin1(Author1Mail); }
QString TInfoScreen::Link2Target() { return QStringLiteral("Mailto:") + QString::fromLatin1(Author2Mail); }
QString TInfoScreen::Link3Target() { return QString::fromLatin1(EditorHome); }

void TInfoScreen::openLink(const QString &Target)
{
    // Command and operation are set on every call before Execute, so no earlier link's target
    // carries over.
    KitStarter1->SetCommand(Target);
    KitStarter1->SetStartOperation(smOpen);
    KitStarter1->Execute();
}

void TInfoScreen::JvReversedLabel1Click() { openLink(Link1Target()); }
void TInfoScreen::JvReversedLabel2Click() { openLink(Link2Target()); }
void TInfoScreen::JvReversedLabel3Click() { openLink(Link3Target()); }

int TInfoScreen::ShowScrolling(const QStringList &Lines)
{
    // The lines are set before scrolling starts, and exec() blocks until the dialog closes,
    // returning its result code.
    KitScrollText1->SetLines(Lines);
    KitScrollText1->SetScroll(true);
    return exec();
}

void TInfoScreen::FormClose() { KitScrollText1->SetScroll(false); }

void TInfoScreen::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Centred on the main window whenever it shows.
    if (QWidget *p = parentWidget())
        move(p->window()->frameGeometry().center() - rect().center());
}

void TInfoScreen::hideEvent(QHideEvent *Event)
{
    // However it closes (Ok, Escape, the title bar): the scrolling stops.
    FormClose();
    QDialog::hideEvent(Event);
}
