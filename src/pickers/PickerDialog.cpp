/*
 * Builds the controls every picker shares and wires them together. The label and the two radio
 * buttons show the subclass's pickedNumber through NumberText, and "Einfügen" and "Clipboard" hand
 * out the same text without the "$". Subclasses place the widgets by adding numberRow and
 * buttonRow to their own layout. They call setPickable and refreshLabel when their selection or
 * data change.
 */
#include "pickers/PickerDialog.h"

#include "pickers/PickerHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

PickerDialog::PickerDialog(QWidget *parent, PickerHost *host, int hexDigits, const ControlNames &names)
    : QDialog(parent), host_(host), hexDigits_(hexDigits)
{
    setModal(true);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label2"));
    label_->setMinimumWidth(60);

    hexButton_ = new QRadioButton(QStringLiteral("Hex"), this);
    hexButton_->setObjectName(names.hex);
    decButton_ = new QRadioButton(QStringLiteral("Dec"), this);
    decButton_->setObjectName(names.dec);
    // "Hex" starts checked, so the label and the handed-out text are hexadecimal until the user
    // picks "Dec".
    hexButton_->setChecked(true);
    // A click refreshes the label, and so does a choice made otherwise (a
    // screen reader's "toggle", the arrow keys).
    for (QRadioButton *b : {hexButton_, decButton_}) {
        connect(b, &QRadioButton::clicked, this, &PickerDialog::refreshLabel);
        // Unchecking the other button also emits toggled; only the button that turns on refreshes
        // the label.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                refreshLabel();
        });
    }

    insertButton_ = new QPushButton(QStringLiteral("Einfügen"), this);
    insertButton_->setObjectName(QStringLiteral("InsertButton"));
    clipboardButton_ = new QPushButton(QStringLiteral("Clipboard"), this);
    clipboardButton_->setObjectName(names.clipboard);
    cancelButton_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancelButton_->setObjectName(names.cancel);
    connect(insertButton_, &QPushButton::clicked, this, &PickerDialog::insertClick);
    connect(clipboardButton_, &QPushButton::clicked, this, &PickerDialog::clipboardClick);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool PickerDialog::hexMode() const { return hexButton_->isChecked(); }

QString PickerDialog::NumberText() const { return PickedNumberText(pickedNumber(), hexMode(), hexDigits_); }

void PickerDialog::refreshLabel()
{
    const QString text = NumberText();
    label_->setText(hexMode() ? QLatin1Char('$') + text : text);
}

void PickerDialog::setPickable(bool on)
{
    // The active page is asked only at this call, so a caller must call again when it may have
    // changed; insertClick checks once more.
    insertButton_->setEnabled(on && host_ && host_->hasActivePage());
    clipboardButton_->setEnabled(on);
}

QHBoxLayout *PickerDialog::numberRow() const
{
    // Each call makes a new row around the same widgets; the layout it is added to takes ownership
    // of it.
    auto *row = new QHBoxLayout;
    row->addWidget(label_);
    row->addWidget(hexButton_);
    row->addWidget(decButton_);
    row->addStretch();
    return row;
}

QHBoxLayout *PickerDialog::buttonRow() const
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(insertButton_);
    row->addWidget(clipboardButton_);
    row->addWidget(cancelButton_);
    return row;
}

QString PickerDialog::gameFolder() const { return host_ ? host_->gameFolder() : QString(); }

void PickerDialog::insertClick()
{
    // The page may have closed since setPickable ran, so without one nothing is inserted and the
    // dialog stays open.
    if (!host_ || !host_->hasActivePage())
        return;
    host_->insertIntoActivePage(NumberText());
    accept();
}

void PickerDialog::clipboardClick() { QGuiApplication::clipboard()->setText(NumberText()); }
