/*
 * Each message hint owns at most one shaped hint window: ShowMessage frees any shown one and
 * builds a new window with the text, the point and this hint as owner, while HideMessage and the
 * destructor free it.
 */
#include "uikit/KitMessageHint.h"

KIT_IMPLEMENT_CLASS(TKitMessageHint)

void TKitMessageHint::DeclareProperties(TKitClassBuilder<TKitMessageHint> &c)
{
    using T = TKitMessageHint;
    c.Boolean("SetCapture", &T::SetCapture, &T::SetSetCapture).Default(true);
}

TKitMessageHint::TKitMessageHint(QObject *Owner) : TKitCustomShapeHint(Owner) {}

TKitMessageHint::~TKitMessageHint()
{
    Destroying();
    HideMessage();
}

void TKitMessageHint::SetEnabled(bool) {}

void TKitMessageHint::ShowMessage(const QString &Text, int X, int Y)
{
    // Freeing the old window first keeps only one window alive per hint.
    if (window_)
        HideMessage();
    window_ = std::make_unique<TKitShapeHintWindow>();
    window_->setObjectName(QStringLiteral("HintWindow"));
    window_->ActivateForOwner(KitRect(X, Y, -1, -1), Text, this);
}

void TKitMessageHint::HideMessage()
{
    // Taken out of the reference first: a close handler that asks finds
    // no message showing.
    std::unique_ptr<TKitShapeHintWindow> window = std::move(window_);
}
