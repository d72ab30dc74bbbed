// The preferences dialog: the window, the page "Allgemein", filling and
// applying.  The profile editor is in TPrefsscreen_Profiles.cpp, the tool
// slots in TPrefsscreen_Tools.cpp.

#include "prefs/TPrefsscreen.h"

#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "language/ColourProfiles.h"
#include "language/SynUniSyn.h"
#include "prefs/ColorButton.h"
#include "prefs/HotKeyEdit.h"
#include "prefs/PrefsHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>


namespace {
constexpr int kClientWidth = 421;
constexpr int kClientHeight = 358;

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString())
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

template <class W>
W *named(W *w, const char *name, const QString &accessible = QString())
{
    w->setObjectName(QString::fromLatin1(name));
    if (!accessible.isEmpty())
        w->setAccessibleName(accessible);
    return w;
}

QString fontText(const QString &name, int size)
{
    return QStringLiteral("%1,%2").arg(name).arg(size);
}

// The point size of a font chosen in the font dialog.
int pointSizeOf(const QFont &f, int fallback)
{
    if (f.pointSize() > 0)
        return f.pointSize();
    if (f.pointSizeF() > 0)
        return int(f.pointSizeF() + 0.5);
    return fallback;
}
} // namespace

TPrefsscreen::TPrefsscreen(QWidget *parent) : QDialog(parent), edit_(std::make_unique<TPrefsSettings>())
{
    setObjectName(QStringLiteral("Prefsscreen"));
    setModal(true);
    const QString owner = parent ? parent->window()->windowTitle() : QString();
    setWindowTitle(owner.isEmpty() ? QStringLiteral("Einstellungen") : owner + QStringLiteral(" - Einstellungen"));

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TabAllgemein = named(new QWidget, "TabAllgemein");
    TabSyntax = named(new QWidget, "TabSyntax");
    TabWerkzeuge = named(new QWidget, "TabWerkzeuge");
    PageControl1->addTab(TabAllgemein, QStringLiteral("Allgemein"));
    PageControl1->addTab(TabSyntax, QStringLiteral("Syntax Highlight"));
    PageControl1->addTab(TabWerkzeuge, QStringLiteral("Werkzeuge"));

    Label6 = label(this, "Label6", QString());
    OKButton = button(this, "OKButton", QStringLiteral("OK"), QStringLiteral("Übernehmen und Schließen"));
    ApplyButton = button(this, "ApplyButton", QStringLiteral("Übernehmen"));
    CancelButton = button(this, "CancelButton", QStringLiteral("Abbrechen"), QStringLiteral("Schließen"));
    // Return confirms the dialog wherever the focus is (the page tabs at
    // first), except on another button, which it presses, and in the edits
    // whose Enter stores what they hold (keyReleased).
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TPrefsscreen::OKButtonClick);
    connect(ApplyButton, &QPushButton::clicked, this, &TPrefsscreen::ApplyButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPrefsscreen::CancelButtonClick);

    SetVariablen = new QAction(QStringLiteral("SetVariablen"), this);
    SetVariablen->setObjectName(QStringLiteral("SetVariablen"));
    connect(SetVariablen, &QAction::triggered, this, &TPrefsscreen::SetVariablenExecute);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TPrefsscreen::Timer1Timer);

    buildGeneralPage();
    buildSyntaxPage();
    buildToolsPage();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label6, 1);
    buttons->addWidget(OKButton);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(CancelButton);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->addWidget(PageControl1, 1);
    main->addLayout(buttons);

    // A fixed dialog of 421 x 358 pixels, or, where the German texts need
    // more room in the system's font, the smallest size at which every
    // control shows whole (with the usual 9-point Linux font 560 x 384).
    setFixedSize(minimumSizeHint().expandedTo(QSize(kClientWidth, kClientHeight)));

    // Created once: the (still empty) profile box selects its first entry
    // and the first page shows.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    PageControl1->setCurrentIndex(0);
}

TPrefsscreen::~TPrefsscreen()
{
}

void TPrefsscreen::buildGeneralPage()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Editor Einstellungen"), TabAllgemein), "GroupBox1");

    FontWahl = button(GroupBox1, "FontWahl", QStringLiteral("Zeichensatz"), QStringLiteral("Schriftart für das Editorfeld"));
    Label25 = label(GroupBox1, "Label25", QString());
    connect(FontWahl, &QPushButton::clicked, this, &TPrefsscreen::FontWahlClick);

    ComboBox2 = named(new QComboBox(GroupBox1), "ComboBox2");
    ComboBox2->addItems({QStringLiteral("Quadtrat"), QStringLiteral("kleines Quadtrat"),
                         QStringLiteral("Horizontale Line"), QStringLiteral("Vertikale Linie")});
    JvHotKeyEx1 = named(new THotKeyEdit(GroupBox1), "JvHotKeyEx1");
    JvHotKeyEx2 = named(new THotKeyEdit(GroupBox1), "JvHotKeyEx2");

    JvDirectoryEdit1 = named(new QLineEdit(GroupBox1), "JvDirectoryEdit1");
    JvDirectoryEdit1Button = named(new QToolButton(GroupBox1), "JvDirectoryEdit1Button");
    JvDirectoryEdit1Button->setText(QStringLiteral("..."));
    connect(JvDirectoryEdit1Button, &QToolButton::clicked, this, &TPrefsscreen::JvDirectoryEdit1Browse);

    SpinEdit1 = named(new QSpinBox(GroupBox1), "SpinEdit1");
    SpinEdit1->setRange(0, 100000);
    SpinEdit1->setValue(1024);
    SpinEdit1->setEnabled(false);

    CheckBox7 = checkBox(GroupBox1, "CheckBox7", QStringLiteral("Zeilennummern"));
    connect(CheckBox7, &QCheckBox::clicked, this, &TPrefsscreen::CheckBox7Click);
    JvColorButton3 = named(new TColorButton(GroupBox1), "JvColorButton3", QStringLiteral("Hintergrundfarbe"));
    TextColor = named(new TColorButton(GroupBox1), "TextColor", QStringLiteral("Textfarbe"));
    CheckBox9 = checkBox(GroupBox1, "CheckBox9", QStringLiteral("Farbe für akt. Zeile"));
    JvColorButton4 = named(new TColorButton(GroupBox1), "JvColorButton4", QStringLiteral("Farbe für akt. Zeile"));
    connect(CheckBox9, &QCheckBox::toggled, this, &TPrefsscreen::CheckBox9Click);
    connect(JvColorButton4, &TColorButton::colorChanged, this, &TPrefsscreen::CheckBox9Click);
    SpinEdit2 = named(new QSpinBox(GroupBox1), "SpinEdit2");
    SpinEdit2->setRange(1, 50);
    CheckBox8 = checkBox(GroupBox1, "CheckBox8", QStringLiteral("Code Explorer"));
    CheckBox11 = checkBox(GroupBox1, "CheckBox11", QStringLiteral("Beim beenden alles automatisch Speichern"));
    CheckBox12 = checkBox(GroupBox1, "CheckBox12", QStringLiteral("Backup beim speichen anlegen"));
    CheckBox10 = checkBox(GroupBox1, "CheckBox10", QStringLiteral("Nachrfragen vor dem beenden"));

    auto *left = new QGridLayout;
    int r = 0;
    left->addWidget(FontWahl, r, 0);
    left->addWidget(Label25, r++, 1);
    left->addWidget(label(GroupBox1, "Label7", QStringLiteral("Cursor Form"), ComboBox2), r, 0);
    left->addWidget(ComboBox2, r++, 1);
    left->addWidget(label(GroupBox1, "Label8", QStringLiteral("Autokomplett Shortkey"), JvHotKeyEx1), r, 0);
    left->addWidget(JvHotKeyEx1, r++, 1);
    left->addWidget(label(GroupBox1, "Label9", QStringLiteral("Befehle Shortkey"), JvHotKeyEx2), r, 0);
    left->addWidget(JvHotKeyEx2, r++, 1);
    left->addWidget(label(GroupBox1, "Label10", QStringLiteral("Ultima Online Ordner"), JvDirectoryEdit1), r++, 0, 1, 2);
    auto *dirRow = new QHBoxLayout;
    dirRow->setSpacing(2);
    dirRow->addWidget(JvDirectoryEdit1, 1);
    dirRow->addWidget(JvDirectoryEdit1Button);
    left->addLayout(dirRow, r++, 0, 1, 2);
    QLabel *undo = label(GroupBox1, "Label11", QStringLiteral("Undo Puffer"), SpinEdit1);
    undo->setEnabled(false);
    left->addWidget(undo, r, 0);
    left->addWidget(SpinEdit1, r++, 1);
    left->setRowStretch(r, 1);

    auto *right = new QGridLayout;
    r = 0;
    right->addWidget(CheckBox7, r++, 0, 1, 2);
    right->addWidget(label(GroupBox1, "Label12", QStringLiteral("Hintergrundfarbe"), JvColorButton3), r, 0);
    right->addWidget(JvColorButton3, r++, 1);
    right->addWidget(label(GroupBox1, "Label13", QStringLiteral("Textfarbe (*)"), TextColor), r, 0);
    right->addWidget(TextColor, r++, 1);
    right->addWidget(CheckBox9, r, 0);
    right->addWidget(JvColorButton4, r++, 1);
    right->addWidget(label(GroupBox1, "Label14", QStringLiteral("Tabweite"), SpinEdit2), r, 0);
    right->addWidget(SpinEdit2, r++, 1);
    right->setRowStretch(r, 1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(8);
    columns->addLayout(right);

    auto *switches = new QGridLayout;
    switches->addWidget(CheckBox8, 0, 0);
    switches->addWidget(CheckBox12, 0, 1);
    switches->addWidget(CheckBox10, 1, 0);
    switches->addWidget(CheckBox11, 1, 1);

    auto *group = new QVBoxLayout(GroupBox1);
    group->addLayout(columns);
    group->addLayout(switches);

    QLabel *note = label(TabAllgemein, "Label15",
                         QStringLiteral("(*) nur Auswirkung auf Zeichen die nicht vom Highlighter erfast werden."));
    note->setWordWrap(true);

    auto *page = new QVBoxLayout(TabAllgemein);
    page->addWidget(GroupBox1, 1);
    page->addWidget(note);
}

void TPrefsscreen::setHost(PrefsHost *host)
{
    host_ = host;
    if (host_) {
        JvHotKeyEx1->setText(host_->settingsStore().current().ShortkeyAC);
        JvHotKeyEx2->setText(host_->settingsStore().current().ShortkeyAIO);
    }
}

int TPrefsscreen::Open()
{
    Fill();
    return exec();
}

void TPrefsscreen::Fill()
{
    if (host_)
        *edit_ = host_->settingsStore().current();
    const TPrefsSettings &s = *edit_;

    // 1.
    PageControl1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    // 2.
    Label25->setText(fontText(s.Fontname, s.Fontsize));
    FontDialog1 = QFont(s.Fontname);
    if (s.Fontsize > 0)
        FontDialog1.setPointSize(s.Fontsize);
    // 3.  A caret value outside the list selects nothing; applying keeps it.
    JvDirectoryEdit1->setText(s.UODir);
    CheckBox7->setChecked(s.Zeilennum);
    ComboBox2->setCurrentIndex(s.Cursor >= 0 && s.Cursor < ComboBox2->count() ? s.Cursor : -1);
    // 4.
    fillProfileEditor();
    // 5.
    JvColorButton3->setColorValue(s.Hintergrundfarbe);
    JvColorButton4->setColorValue(s.Linecolor);
    CheckBox9->setChecked(s.Linestate);
    CheckBox9Click();
    SpinEdit2->setValue(s.Tabweite);
    TextColor->setColorValue(s.Textfarbe);
    CheckBox8->setChecked(s.Objins);
    CheckBox12->setChecked(s.Backup);
    CheckBox10->setChecked(s.Close);
    CheckBox11->setChecked(s.Autosave);
    // The shortcut edits keep what they show (setHost).
    // 6.
    SG1.Fill(s);
    RefreshToolList(0);
}

void TPrefsscreen::ApplyButtonClick()
{
    // 1. Pending tool fields count only while their page shows.
    if (PageControl1->currentWidget() == TabWerkzeuge)
        storeToolFields();
    // 2.
    SetVariablenExecute();
    // 3.
    RefreshToolList(ListBox4->currentRow());
    // 4.
    TPrefsSettings &s = *edit_;
    s.UODir = JvDirectoryEdit1->text();
    s.Profil = profileBox().NumberAt(ComboBox1->currentIndex());
    s.Hintergrundfarbe = JvColorButton3->colorValue();
    // Values outside the controls' ranges stay as they are unless changed.
    if (SpinEdit2->value() != std::clamp(s.Tabweite, SpinEdit2->minimum(), SpinEdit2->maximum()))
        s.Tabweite = SpinEdit2->value();
    s.Linecolor = JvColorButton4->colorValue();
    s.Textfarbe = TextColor->colorValue();
    s.Objins = CheckBox8->isChecked();
    s.Linestate = CheckBox9->isChecked();
    s.Close = CheckBox10->isChecked();
    s.Backup = CheckBox12->isChecked();
    s.Autosave = CheckBox11->isChecked();
    s.ShortkeyAC = JvHotKeyEx1->text();
    s.ShortkeyAIO = JvHotKeyEx2->text();
    if (ComboBox2->currentIndex() >= 0)
        s.Cursor = ComboBox2->currentIndex();
    // 5.
    SG1.WriteBack(s);
    if (!host_)
        return;
    TSettingsStore &store = host_->settingsStore();
    // 7. The highlighter takes the profile's colours first; its pages
    // restyle once the settings are in place (the editor font and colours
    // may have changed as well).
    TSynUniSyn *syn = host_->highlighter();
    if (syn) {
        syn->BeginUpdate();
        Arrays.ApplyTo(*syn, s.Hintergrundfarbe);
        syn->NotifyChanged();
    }
    // 6. and 8.: the store tells its readers in the order they came: the
    // completion shortcuts (pages opened from now on get them too), the
    // tools menu, then every open page in the order it was made.  Only the
    // preferences' part goes back, so the values other parts of the program
    // changed while the dialog showed (FTP login, window state of new
    // pages) stay; a record that holds nothing new announces nothing.
    store.apply(s);
    if (syn)
        syn->EndUpdate();
}

void TPrefsscreen::OKButtonClick()
{
    ApplyButtonClick();
    accept();
}

void TPrefsscreen::CancelButtonClick()
{
    QDialog::reject();
}

void TPrefsscreen::reject()
{
    // Escape or the title bar's close button while the name panel shows
    // closes the panel first.
    if (Panel3->isVisible()) {
        SpeedButton1Click();
        return;
    }
    CancelButtonClick();
}

void TPrefsscreen::FontWahlClick()
{
    const std::optional<QFont> f = Dialogs::chooseFont(this, QStringLiteral("Schriftart"), FontDialog1, /*fixedPitch=*/true);
    if (!f)
        return;
    // Only the name and the size are kept: they are what the settings store.
    QFont chosen(f->family());
    chosen.setPointSize(pointSizeOf(*f, std::max(edit_->Fontsize, 1)));
    FontDialog1 = chosen;
    Label25->setText(fontText(FontDialog1.family(), FontDialog1.pointSize()));
}

void TPrefsscreen::SetVariablenExecute()
{
    edit_->Fontname = FontDialog1.family();
    edit_->Fontsize = pointSizeOf(FontDialog1, edit_->Fontsize);
}

void TPrefsscreen::CheckBox7Click()
{
    edit_->Zeilennum = CheckBox7->isChecked();
    // The box counts at once, also when the dialog is cancelled, as it
    // always has: the user who ticks "Zeilennummern" and closes the dialog
    // gets line numbers on the pages opened next and after a restart.
    if (host_)
        host_->settingsStore().setLineNumbers(CheckBox7->isChecked());
}

void TPrefsscreen::CheckBox9Click()
{
    JvColorButton4->setEnabled(CheckBox9->isChecked());
}

void TPrefsscreen::JvDirectoryEdit1Browse()
{
    const QString dir = Dialogs::directory(this, QStringLiteral("Ultima Online Ordner"), JvDirectoryEdit1->text());
    if (!dir.isEmpty())
        JvDirectoryEdit1->setText(dir);
}

void TPrefsscreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    centrePanel3();
}

void TPrefsscreen::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    centrePanel3();
}

bool TPrefsscreen::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (e->type() == QEvent::KeyRelease) {
                keyReleased(o);
                return QDialog::eventFilter(o, e);
            }
            // The press stays in the edit: its release stores the field,
            // and the dialog's "OK" does not answer it.
            e->accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TPrefsscreen::keyReleased(QObject *o)
{
    if (o == LabeledEdit1) {
        SpeedButton2Click();
    } else if (o == Edit1) {
        if (ListBox4->currentRow() >= 0) {
            storeToolFields();
            RefreshToolList(ListBox4->currentRow());
        }
    } else if (o == Edit2 || o == Edit3) {
        storeToolFields();
    } else if (o == JvFilenameEdit1) {
        if (ListBox4->currentRow() >= 0) {
            storeToolFields();
            ListBox4Click();
        }
    }
}
