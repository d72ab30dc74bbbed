// The page "Syntax Highlight" of the preferences dialog: the profile editor.
// It edits the colour and the bold, italic and underline flags of every
// keyword group and range in eight arrays, shows a sample, loads a saved
// profile into the arrays and saves them as a profile, new or existing.
// The highlighter changes only when the dialog applies.

#include "prefs/TPrefsscreen.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "language/ColourProfiles.h"
#include "language/LanguageService.h"
#include "language/FileListBox.h"
#include "language/SynUniSyn.h"
#include "prefs/ColorButton.h"
#include "prefs/PrefsHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Makes a check box with an object name. The caller places it in a layout and connects it.
QCheckBox *flagBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Makes a list box with an object name and an accessible name. The caption for screen readers is
// separate from the visible group label above it.
QListWidget *list(QWidget *parent, const char *name, const QString &accessible)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(accessible);
    return l;
}

// Buttons made here are not auto-default, so pressing Enter in the dialog, for example in the name
// edit, does not press the focused one. A tooltip is set only when a hint is given.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = QString())
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// Shows one keyword group or range: its colour and flags in the controls,
// the sample lines in its colour and style.
void showEntry(const TProfileValues &v, TColorButton *color, QCheckBox *bold, QCheckBox *italic,
               QCheckBox *underline, QListWidget *sample, const QStringList &lines)
{
    // Flags count as set only when exactly 1. Any other stored value shows as unchecked and
    // unstyled.
    color->setColorValue(v.Color);
    bold->setChecked(v.Bold == 1);
    italic->setChecked(v.Italic == 1);
    underline->setChecked(v.Underline == 1);
    // The style goes on the whole sample list, so every sample line shares one font, colour and
    // style.
    QFont f = sample->font();
    f.setBold(v.Bold == 1);
    f.setItalic(v.Italic == 1);
    f.setUnderline(v.Underline == 1);
    sample->setFont(f);
    QPalette pal = sample->palette();
    pal.setColor(QPalette::Text, SynColorToQColor(v.Color));
    sample->setPalette(pal);
    // The old sample is cleared first, so an empty `lines` leaves the sample empty.
    sample->clear();
    sample->addItems(lines);
}

// Indexes without a bounds check. Every caller first checks `i` against GroupCount() or
// RangeCount().
template <class T>
T &at(std::vector<T> &v, int i)
{
    return v[size_t(i)];
}
} // namespace

// Builds the page's controls and connects them to the handlers. It also builds the hidden name
// panel that "Speichern als..." shows over the whole dialog.
void TPrefsscreen::buildSyntaxPage()
{
    QWidget *p = TabSyntax;
    ListBox1 = list(p, "ListBox1", QStringLiteral("Keyword Gruppen"));
    ListBox3 = list(p, "ListBox3", QStringLiteral("Range Gruppen"));
    ListBox2 = list(p, "ListBox2", QStringLiteral("Beispiel"));
    // The sample only displays styled text, so its rows cannot be selected.
    ListBox2->setSelectionMode(QAbstractItemView::NoSelection);

    Label2 = new QLabel(QStringLiteral("Farbe"), p);
    Label2->setObjectName(QStringLiteral("Label2"));
    JvColorButton1 = new TColorButton(p);
    JvColorButton1->setObjectName(QStringLiteral("JvColorButton1"));
    JvColorButton1->setAccessibleName(QStringLiteral("Farbe der Keyword Gruppe"));
    Label2->setBuddy(JvColorButton1);
    CheckBox1 = flagBox(p, "CheckBox1", QStringLiteral("Fett"));
    CheckBox2 = flagBox(p, "CheckBox2", QStringLiteral("Schräg"));
    CheckBox3 = flagBox(p, "CheckBox3", QStringLiteral("Unterstrichen"));

    Label4 = new QLabel(QStringLiteral("Farbe"), p);
    Label4->setObjectName(QStringLiteral("Label4"));
    JvColorButton2 = new TColorButton(p);
    JvColorButton2->setObjectName(QStringLiteral("JvColorButton2"));
    JvColorButton2->setAccessibleName(QStringLiteral("Farbe der Range Gruppe"));
    Label4->setBuddy(JvColorButton2);
    CheckBox4 = flagBox(p, "CheckBox4", QStringLiteral("Fett"));
    CheckBox5 = flagBox(p, "CheckBox5", QStringLiteral("Schräg"));
    CheckBox6 = flagBox(p, "CheckBox6", QStringLiteral("Unterstrichen"));

    BitBtn1 = pushButton(p, "BitBtn1", QStringLiteral("Speichern als..."),
                         QStringLiteral("Speichert die Einstellungen unter einen neuen Profil ab."));
    BitBtn2 = pushButton(p, "BitBtn2", QStringLiteral("Speichern"),
                         QStringLiteral("Speichert die Einstellungen unter dem aktuell ausgewählten Profil ab."));
    Label21 = new QLabel(QStringLiteral("Highlight Profile"), p);
    Label21->setObjectName(QStringLiteral("Label21"));
    ComboBox1 = new QComboBox(p);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("Highlight Profile"));
    ComboBox1->setToolTip(QStringLiteral("Auswählen einen Farbprofil's"));
    Label21->setBuddy(ComboBox1);
    JvSpecialProgress1 = new QProgressBar(p);
    JvSpecialProgress1->setObjectName(QStringLiteral("JvSpecialProgress1"));
    JvSpecialProgress1->setTextVisible(false);
    JvSpecialProgress1->setFixedHeight(4);
    // Starts empty. ComboBox1Change sets the real range while a profile loads.
    JvSpecialProgress1->setRange(0, 1);
    JvSpecialProgress1->setValue(0);

    // Both signals are needed. Clicking the row that is already current emits no
    // currentRowChanged, and keyboard moves emit no itemClicked. A click on a new row may run the
    // handler twice, which only redraws the same values.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ListBox3, &QListWidget::currentRowChanged, this, [this] { ListBox3Click(); });
    connect(ListBox3, &QListWidget::itemClicked, this, [this] { ListBox3Click(); });
    // `clicked` fires only on user action, not on the setChecked calls in showEntry. Redisplaying
    // an entry therefore never writes back into the arrays.
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        connect(c, &QCheckBox::clicked, this, [this, c] { KeywordFlagClick(c); });
    for (QCheckBox *c : {CheckBox4, CheckBox5, CheckBox6})
        connect(c, &QCheckBox::clicked, this, [this, c] { RangeFlagClick(c); });
    connect(JvColorButton1, &TColorButton::colorChanged, this, &TPrefsscreen::JvColorButton1Change);
    connect(JvColorButton2, &TColorButton::colorChanged, this, &TPrefsscreen::JvColorButton2Change);
    // `activated` fires only when the user picks an entry. Refilling the box in
    // showProfileBoxState does not load a profile.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TPrefsscreen::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TPrefsscreen::BitBtn2Click);

    auto *keywords = new QGridLayout;
    keywords->addWidget(new QLabel(QStringLiteral("Keyword Gruppen"), p), 0, 0, 1, 2);
    keywords->addWidget(ListBox1, 1, 0, 1, 2);
    keywords->addWidget(Label2, 2, 0);
    keywords->addWidget(JvColorButton1, 2, 1);
    auto *kwFlags = new QHBoxLayout;
    kwFlags->addWidget(CheckBox1);
    kwFlags->addWidget(CheckBox2);
    kwFlags->addWidget(CheckBox3);
    keywords->addLayout(kwFlags, 3, 0, 1, 2);

    auto *ranges = new QGridLayout;
    ranges->addWidget(new QLabel(QStringLiteral("Range Gruppen"), p), 0, 0, 1, 2);
    ranges->addWidget(ListBox3, 1, 0, 1, 2);
    ranges->addWidget(Label4, 2, 0);
    ranges->addWidget(JvColorButton2, 2, 1);
    auto *rgFlags = new QHBoxLayout;
    rgFlags->addWidget(CheckBox4);
    rgFlags->addWidget(CheckBox5);
    rgFlags->addWidget(CheckBox6);
    ranges->addLayout(rgFlags, 3, 0, 1, 2);

    auto *lists = new QHBoxLayout;
    lists->addLayout(keywords);
    lists->addLayout(ranges);

    auto *profile = new QGridLayout;
    profile->addWidget(Label21, 0, 0);
    profile->addWidget(ComboBox1, 0, 1);
    profile->addWidget(JvSpecialProgress1, 1, 1);
    profile->addWidget(BitBtn2, 0, 2);
    profile->addWidget(BitBtn1, 0, 3);
    profile->setColumnStretch(1, 1);

    ListBox2->setMaximumHeight(64);
    auto *page = new QVBoxLayout(p);
    page->addLayout(lists, 1);
    page->addWidget(ListBox2);
    page->addLayout(profile);

    // The name panel lies over the dialog, hidden until needed.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->setAutoFillBackground(true);
    auto *header = new QLabel(QStringLiteral("  Pendrake - Profil anlegen"), Panel3);
    header->setObjectName(QStringLiteral("Panel3Header"));
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(10, 36, 106));
    hp.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(hp);
    LabeledEdit1 = new QLineEdit(Panel3);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    auto *prompt = new QLabel(QStringLiteral("Gib einen kurzen Namen für das Farb Profil an"), Panel3);
    prompt->setObjectName(QStringLiteral("LabeledEdit1Label"));
    prompt->setBuddy(LabeledEdit1);
    SpeedButton2 = pushButton(Panel3, "SpeedButton2", QStringLiteral("Weiter"));
    SpeedButton1 = pushButton(Panel3, "SpeedButton1", QStringLiteral("Abbrechen"));
    connect(SpeedButton2, &QPushButton::clicked, this, &TPrefsscreen::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TPrefsscreen::SpeedButton1Click);
    // Key events of the name edit pass through this dialog's eventFilter.
    LabeledEdit1->installEventFilter(this);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    panelButtons->addWidget(SpeedButton2);
    panelButtons->addWidget(SpeedButton1);
    auto *panel = new QVBoxLayout(Panel3);
    panel->setContentsMargins(0, 0, 0, 6);
    panel->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addWidget(prompt);
    body->addWidget(LabeledEdit1);
    body->addLayout(panelButtons);
    panel->addLayout(body);
    // The panel keeps its natural height and is widened to at least 300 pixels.
    Panel3->adjustSize();
    Panel3->resize(std::max(Panel3->width(), 300), Panel3->height());
    Panel3->hide();
}

// Uses the directory of the host's profile file list when it has one. With no host, or an empty
// directory, it uses ProfileFolder(). Loading and both kinds of saving go through this, so they
// agree on the folder.
QString TPrefsscreen::ProfileFolderInUse() const
{
    TFileListBox *files = host_ ? host_->profileFileList() : nullptr;
    if (files && !files->Directory().isEmpty())
        return files->Directory();
    return ProfileFolder();
}

const TProfileBoxState &TPrefsscreen::profileBox() const
{
    // Reads the profile box state from the same place setProfileBox writes it. A choice made here
    // therefore outlives the dialog when there is a host.
    return host_ ? host_->language().ProfileBox() : noHostProfiles_;
}

void TPrefsscreen::setProfileBox(const TProfileBoxState &box)
{
    if (host_)
        host_->language().setProfileBox(box);
    else
        noHostProfiles_ = box;
}

// Signals are blocked so that refilling does not run ComboBox1Change. A stored index past the end,
// for example 3 with two items, shows no selection (-1). An enabled state never re-enables
// anything here, and BitBtn2 is left alone.
void TPrefsscreen::showProfileBoxState()
{
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(profileBox().Items);
    const int index = profileBox().ItemIndex;
    ComboBox1->setCurrentIndex(index < ComboBox1->count() ? index : -1);
    if (!profileBox().Enabled) {
        for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, Label21, BitBtn1})
            w->setEnabled(false);
    }
}

// Rebuilds the whole "Syntax Highlight" page from the highlighter. List rows and array entries
// share indexes because both come from the same groups and ranges in the same order.
void TPrefsscreen::fillProfileEditor()
{
    showProfileBoxState();
    // 1.
    {
        // Clearing with signals blocked keeps the click handlers from running against the old
        // arrays.
        const QSignalBlocker b1(ListBox1), b3(ListBox3);
        ListBox1->clear();
        ListBox2->clear();
        ListBox3->clear();
    }
    TSynUniSyn *syn = host_ ? host_->highlighter() : nullptr;
    // 2. and 3.
    if (syn) {
        Arrays.FillFrom(*syn);
        const QSignalBlocker b1(ListBox1), b3(ListBox3);
        for (int i = 0; i < syn->SymbolGroupCount(); ++i)
            ListBox1->addItem(syn->SymbolGroup(i)->Name);
        for (int i = 0; i < syn->RangeCount(); ++i)
            ListBox3->addItem(syn->Range(i)->Name);
    } else {
        // Without a highlighter the arrays are emptied and both lists stay empty. Step 4 then
        // disables both halves of the page.
        Arrays.Resize(0, 0);
    }
    // 4.  Nothing enables them again: the highlighter does not change.
    if (ListBox1->count() == 0) {
        // Either empty list also disables both save buttons and the profile box, because a profile
        // always covers keyword groups and ranges together.
        for (QWidget *w : std::initializer_list<QWidget *>{CheckBox1, CheckBox2, CheckBox3, BitBtn1, BitBtn2,
                                                           ComboBox1, Label21, Label2, JvColorButton1})
            w->setEnabled(false);
    }
    if (ListBox3->count() == 0) {
        for (QWidget *w : std::initializer_list<QWidget *>{CheckBox4, CheckBox5, CheckBox6, BitBtn1, BitBtn2,
                                                           ComboBox1, Label21, Label4, JvColorButton2})
            w->setEnabled(false);
    }
    // 5.
    {
        const QSignalBlocker b1(ListBox1), b3(ListBox3);
        // Rows are set silently. Then the two handlers run once each, ranges first, so the sample
        // ends up showing the first keyword group.
        ListBox3->setCurrentRow(ListBox3->count() > 0 ? 0 : -1);
        ListBox1->setCurrentRow(ListBox1->count() > 0 ? 0 : -1);
    }
    ListBox3Click();
    ListBox1Click();
    // 6.
    if (ComboBox1->count() == 0)
        BitBtn2->setEnabled(false);
}

// Shows the current keyword group. It does nothing on an empty list, and with no current row it
// silently selects row 0. The sample lines are the group's keywords, or none without a highlighter
// or group.
void TPrefsscreen::ListBox1Click()
{
    if (ListBox1->count() == 0)
        return;
    if (ListBox1->currentRow() < 0) {
        const QSignalBlocker b(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    const int i = ListBox1->currentRow();
    // Guards against a row that has no array entry.
    if (i > Arrays.GroupCount() - 1)
        return;
    TSynUniSyn *syn = host_ ? host_->highlighter() : nullptr;
    const TProfileValues v{at(Arrays.KeywordColors, i), at(Arrays.KeywordBold, i), at(Arrays.KeywordItalic, i),
                           at(Arrays.KeywordUnderline, i)};
    showEntry(v, JvColorButton1, CheckBox1, CheckBox2, CheckBox3, ListBox2,
              syn && syn->SymbolGroup(i) ? syn->SymbolGroup(i)->KeywordsList : QStringList());
}

void TPrefsscreen::ListBox3Click()
{
    if (ListBox3->count() == 0)
        return;
    if (ListBox3->currentRow() < 0) {
        const QSignalBlocker b(ListBox3);
        ListBox3->setCurrentRow(0);
    }
    const int i = ListBox3->currentRow();
    if (i > Arrays.RangeCount() - 1)
        return;
    TSynUniSyn *syn = host_ ? host_->highlighter() : nullptr;
    const TProfileValues v{at(Arrays.RangeColors, i), at(Arrays.RangeBold, i), at(Arrays.RangeItalic, i),
                           at(Arrays.RangeUnderline, i)};
    QStringList lines;
    if (syn && syn->Range(i))
        lines << QStringLiteral("%1Mustertext%2").arg(syn->Range(i)->OpenSymbol.Symbol, syn->Range(i)->CloseSymbol.Symbol);
    showEntry(v, JvColorButton2, CheckBox4, CheckBox5, CheckBox6, ListBox2, lines);
}

void TPrefsscreen::KeywordFlagClick(QCheckBox *box)
{
    const int i = ListBox1->currentRow();
    if (i < 0 || i > Arrays.GroupCount() - 1)
        return;
    // CheckBox1 selects bold and CheckBox2 selects italic. Any other box falls through to
    // underline.
    std::vector<int32_t> &flags = box == CheckBox1 ? Arrays.KeywordBold
                                  : box == CheckBox2 ? Arrays.KeywordItalic
                                                     : Arrays.KeywordUnderline;
    at(flags, i) = box->isChecked() ? 1 : 0;
    // Redisplays the entry so the sample picks up the new style.
    ListBox1Click();
}

void TPrefsscreen::RangeFlagClick(QCheckBox *box)
{
    const int i = ListBox3->currentRow();
    if (i < 0 || i > Arrays.RangeCount() - 1)
        return;
    std::vector<int32_t> &flags = box == CheckBox4 ? Arrays.RangeBold
                                  : box == CheckBox5 ? Arrays.RangeItalic
                                                     : Arrays.RangeUnderline;
    at(flags, i) = box->isChecked() ? 1 : 0;
    ListBox3Click();
}

// Stores the picked colour for the current keyword group only when a valid row is current, then
// redraws the sample in it.
void TPrefsscreen::JvColorButton1Change()
{
    const int i = ListBox1->currentRow();
    if (i < 0 || i > Arrays.GroupCount() - 1)
        return;
    at(Arrays.KeywordColors, i) = JvColorButton1->colorValue();
    ListBox1Click();
}

// The same as JvColorButton1Change, for the current range.
void TPrefsscreen::JvColorButton2Change()
{
    const int i = ListBox3->currentRow();
    if (i < 0 || i > Arrays.RangeCount() - 1)
        return;
    at(Arrays.RangeColors, i) = JvColorButton2->colorValue();
    ListBox3Click();
}

void TPrefsscreen::ComboBox1Change()
{
    // 1.
    const int n = ComboBox1->currentIndex();
    if (n < 0)
        return;
    // The choice is stored before the profile number is checked, so it is kept even when nothing
    // can be loaded.
    TProfileBoxState box = profileBox();
    box.ItemIndex = n;
    setProfileBox(box);
    // 2.  The entry's profile number.
    const int number = profileBox().NumberAt(n);
    if (number < 0)
        return;
    const QString file = ProfileFileName(ProfileFolderInUse(), number);
    // 3. and 4.
    JvSpecialProgress1->setRange(0, std::max(ListBox1->count() - 1, 0));
    JvSpecialProgress1->setValue(0);
    // Lets the bar repaint while keeping clicks and keys out during the load.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The row counts tell the arrays how many entries to read, so they must match the current
    // highlighter.
    Arrays.LoadProfile(file, ListBox1->count(), ListBox3->count());
    JvSpecialProgress1->setValue(JvSpecialProgress1->maximum());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // 5.  The selected range shows its new values too; the sample stays
    // with the keyword group.
    JvSpecialProgress1->setValue(0);
    ListBox3Click();
    ListBox1Click();
}

// Centres the panel in the dialog. For example, a 600x400 dialog and a 300x150 panel put it at
// (150,125). It does nothing before the panel exists.
void TPrefsscreen::centrePanel3()
{
    if (!Panel3)
        return;
    Panel3->move((width() - Panel3->width()) / 2, (height() - Panel3->height()) / 2);
}

// Disables the tabs and the dialog buttons so only the name panel can be used. SpeedButton1Click
// undoes this.
void TPrefsscreen::BitBtn1Click()
{
    for (QWidget *w : std::initializer_list<QWidget *>{PageControl1, OKButton, ApplyButton, CancelButton})
        w->setEnabled(false);
    LabeledEdit1->clear();
    centrePanel3();
    Panel3->show();
    Panel3->raise();
    // Paints the panel at once rather than at the next event loop pass.
    Panel3->repaint();
    LabeledEdit1->setFocus();
}

void TPrefsscreen::SpeedButton2Click()
{
    const QString folder = ProfileFolderInUse();
    // One above the highest profile there is: with gaps in the numbering
    // the file count would name an existing profile.
    const int number = NextProfileNumber(folder);
    if (SaveProfile(LabeledEdit1->text(), number) == SaveResult::Saved) {
        // The box lists the profiles the folder holds, in number order.
        TProfileBoxState box = ListProfiles(folder, ListFolderFiles(folder, QStringLiteral("*.profil")));
        box.Enabled = profileBox().Enabled;
        box.ItemIndex = box.IndexOf(number);
        setProfileBox(box);
        showProfileBoxState();
    }
    // Runs on every outcome, so a refused name also closes the panel after the warning.
    SpeedButton1Click();
    if (TFileListBox *files = host_ ? host_->profileFileList() : nullptr)
        files->Update();
    // Undoes step 6 of fillProfileEditor once a profile exists.
    if (ComboBox1->count() > 0)
        BitBtn2->setEnabled(true);
}

// Serves as the panel's cancel and as the close step after saving. It restores the controls
// BitBtn1Click disabled and hides the panel.
void TPrefsscreen::SpeedButton1Click()
{
    for (QWidget *w : std::initializer_list<QWidget *>{PageControl1, OKButton, ApplyButton, CancelButton})
        w->setEnabled(true);
    Panel3->hide();
}

void TPrefsscreen::BitBtn2Click()
{
    // The selected entry's profile number (-1 with none: the empty name is
    // refused first).
    SaveProfile(ComboBox1->currentText(), profileBox().NumberAt(ComboBox1->currentIndex()));
}

// Checks the name, writes the arrays with the current row counts, closes the panel, updates the
// host's profile file list, then reports the outcome.
TPrefsscreen::SaveResult TPrefsscreen::SaveProfile(const QString &name, int number)
{
    // 1.
    if (name.size() < 4) {
        Dialogs::messageBox(this, Dialogs::Kind::Warning,
                            QStringLiteral("Der Profil Name muß mindestans aus 4 Zeichen bestehen"), Dialogs::Cancel);
        return SaveResult::Refused;
    }
    // 2.
    const QString folder = ProfileFolderInUse();
    const QString file = ProfileFileName(folder, number);
    // A negative number is never written and is reported as a failure.
    const bool written = number >= 0 && Arrays.SaveProfile(file, name, ListBox1->count(), ListBox3->count());
    // 3.
    SpeedButton1Click();
    if (TFileListBox *files = host_ ? host_->profileFileList() : nullptr)
        files->Update();
    if (!written) {
        Dialogs::error(this, QStringLiteral("Das Profil \"%1\" konnte nicht in die Datei \"%2\" "
                                            "geschrieben werden.")
                                 .arg(name, QDir::toNativeSeparators(file)));
        return SaveResult::Failed;
    }
    Label6->setText(QStringLiteral("Profil gespeichert."));
    // Timer1Timer clears the message when the timer fires.
    Timer1->start();
    return SaveResult::Saved;
}

void TPrefsscreen::Timer1Timer()
{
    // Stopping the timer makes it fire once per save, even if it repeats.
    Timer1->stop();
    Label6->clear();
}
