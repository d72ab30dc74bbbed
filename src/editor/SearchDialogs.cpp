/*
 * Builds the modeless German find dialog and, as a subclass, the replace dialog on the same
 * layout. The protected constructor's flag lets build() leave out the direction group and the
 * Cancel button; TReplaceDialog then inserts its row into grid_ and its buttons into buttons_. The
 * dialogs search nothing themselves: their buttons emit find, replace or replaceAll, and callers
 * read FindText, ReplaceText and Options. In the replace dialog UpButton and DownButton stay null.
 */
#include "editor/SearchDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget *parent) : TFindDialog(parent, false)
{
}

TFindDialog::TFindDialog(QWidget *parent, bool withReplace) : QDialog(parent)
{
    build(withReplace);
}

void TFindDialog::build(bool withReplace)
{
    setObjectName(withReplace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(withReplace ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
    // Because the dialog is modeless, Execute returns immediately and results reach the caller
    // only through the signals.
    setModal(false);

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    grid_ = new QGridLayout;
    auto *findLabel = new QLabel(QStringLiteral("Suchen nach:"));
    findLabel->setObjectName(QStringLiteral("FindLabel"));
    FindEdit = new QLineEdit;
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setAccessibleName(QStringLiteral("Suchen nach:"));
    findLabel->setBuddy(FindEdit);
    grid_->addWidget(findLabel, 0, 0);
    grid_->addWidget(FindEdit, 0, 1);
    left->addLayout(grid_);

    auto *optRow = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    WholeWordBox = new QCheckBox(QStringLiteral("Nur ganzes Wort"));
    WholeWordBox->setObjectName(QStringLiteral("WholeWordBox"));
    MatchCaseBox = new QCheckBox(QString::fromUtf8("Groß-/Kleinschreibung"));
    MatchCaseBox->setObjectName(QStringLiteral("MatchCaseBox"));
    checks->addWidget(WholeWordBox);
    checks->addWidget(MatchCaseBox);
    checks->addStretch(1);
    optRow->addLayout(checks);
    if (!withReplace) {
        auto *dir = new QGroupBox(QStringLiteral("Richtung"));
        dir->setObjectName(QStringLiteral("DirectionBox"));
        auto *dl = new QHBoxLayout(dir);
        UpButton = new QRadioButton(QStringLiteral("Nach oben"));
        UpButton->setObjectName(QStringLiteral("UpButton"));
        DownButton = new QRadioButton(QStringLiteral("Nach unten"));
        DownButton->setObjectName(QStringLiteral("DownButton"));
        // A new dialog starts with "Nach unten" checked; nothing in this file reads either
        // direction button.
        DownButton->setChecked(true);
        dl->addWidget(UpButton);
        dl->addWidget(DownButton);
        optRow->addWidget(dir);
    }
    left->addLayout(optRow);
    left->addStretch(1);
    outer->addLayout(left, 1);

    buttons_ = new QVBoxLayout;
    FindButton = new QPushButton(QStringLiteral("Weitersuchen"));
    FindButton->setObjectName(QStringLiteral("FindButton"));
    // As the default button, Find answers Enter in both dialogs, including the replace dialog.
    FindButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons_->addWidget(FindButton);
    // In the replace dialog Cancel is created but left out here, so that TReplaceDialog can insert
    // it below its own buttons.
    if (!withReplace)
        buttons_->addWidget(CancelButton);
    buttons_->addStretch(1);
    outer->addLayout(buttons_);

    auto updateFind = [this] { FindButton->setEnabled(!FindEdit->text().isEmpty()); };
    connect(FindEdit, &QLineEdit::textChanged, this, updateFind);
    // Called once right away so the Find button starts disabled while the search text is empty.
    updateFind();
    connect(FindButton, &QPushButton::clicked, this, &TFindDialog::find);
    // Cancel only hides the dialog, so its texts and options remain for the next Execute.
    connect(CancelButton, &QPushButton::clicked, this, &TFindDialog::CloseDialog);
}

QString TFindDialog::FindText() const
{
    return FindEdit->text();
}

void TFindDialog::setFindText(const QString &text)
{
    FindEdit->setText(text);
}

TSearchOptions TFindDialog::Options() const
{
    TSearchOptions o;
    o.MatchCase = MatchCaseBox->isChecked();
    o.WholeWord = WholeWordBox->isChecked();
    return o;
}

void TFindDialog::Execute()
{
    show();
    raise();
    activateWindow();
    FindEdit->setFocus();
    // Selecting the old search text means the first key typed replaces it.
    FindEdit->selectAll();
}

void TFindDialog::CloseDialog()
{
    hide();
}

// After the base build, buttons_ holds [Find, stretch]; inserting at 1, 2 and 3 gives Find,
// Replace, Replace All, Cancel, then the stretch.
TReplaceDialog::TReplaceDialog(QWidget *parent) : TFindDialog(parent, true)
{
    auto *replLabel = new QLabel(QStringLiteral("Ersetzen durch:"));
    replLabel->setObjectName(QStringLiteral("ReplaceLabel"));
    ReplaceEdit = new QLineEdit;
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceEdit->setAccessibleName(QStringLiteral("Ersetzen durch:"));
    replLabel->setBuddy(ReplaceEdit);
    grid_->addWidget(replLabel, 1, 0);
    grid_->addWidget(ReplaceEdit, 1, 1);
    // Tab from the search text leads to the replacement text.
    setTabOrder(FindEdit, ReplaceEdit);
    // The second call keeps the check boxes next in the tab order after the replacement text.
    setTabOrder(ReplaceEdit, WholeWordBox);

    ReplaceButton = new QPushButton(QStringLiteral("Ersetzen"));
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton = new QPushButton(QStringLiteral("Alle ersetzen"));
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
    buttons_->insertWidget(1, ReplaceButton);
    buttons_->insertWidget(2, ReplaceAllButton);
    buttons_->insertWidget(3, CancelButton);

    // A second slot on textChanged: the base slot still enables Find, and this one enables both
    // replace buttons for non-empty search text.
    auto update = [this] {
        const bool on = !FindEdit->text().isEmpty();
        ReplaceButton->setEnabled(on);
        ReplaceAllButton->setEnabled(on);
    };
    connect(FindEdit, &QLineEdit::textChanged, this, update);
    update();
    connect(ReplaceButton, &QPushButton::clicked, this, &TReplaceDialog::replace);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &TReplaceDialog::replaceAll);
}

QString TReplaceDialog::ReplaceText() const
{
    return ReplaceEdit->text();
}

void TReplaceDialog::setReplaceText(const QString &text)
{
    ReplaceEdit->setText(text);
}
