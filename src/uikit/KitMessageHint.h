#pragma once
// A shaped hint shown on demand: a text at a screen point, independent of
// the mouse and of the program's tool tips.
//
//     KitMessageHint1 = new TKitMessageHint(page);
//     KitMessageHint1->SetStyle(hsRect);
//     KitMessageHint1->SetPosition(hpBelowRight);
//     KitMessageHint1->ShowMessage(QStringLiteral("a,b\nDoes a thing"), at.x(), at.y());
//     ...
//     KitMessageHint1->HideMessage();
//
// With SetCapture (the default) the window closes itself on the first
// click anywhere in the program (the click goes no further), on a key
// (the key goes on to where it was typed) and when the program loses the
// activation; IsShowing stays true until HideMessage.

#include "uikit/KitShapeHint.h"

#include <memory>

class TKitMessageHint : public TKitCustomShapeHint
{
    Q_OBJECT
    KIT_CLASS(TKitMessageHint, TKitCustomShapeHint)
public:
    explicit TKitMessageHint(QObject *Owner = nullptr);
    ~TKitMessageHint() override;

    static void DeclareProperties(TKitClassBuilder<TKitMessageHint> &c);

    // Whether a shown message takes the capture (see above).
    bool SetCapture() const { return setCapture_; }
    void SetSetCapture(bool Value) { SetAndChange(setCapture_, Value); }
    // A message hint never replaces the program's tool tips.
    void SetEnabled(bool Value) override;

    // Shows Text (line breaks allowed, wrapped within MaxWidth) next to the
    // screen point (X, Y), in place of a message that shows.
    void ShowMessage(const QString &Text, int X, int Y);
    // Frees the shown window; nothing when none shows.
    void HideMessage();
    // From ShowMessage until HideMessage.
    bool IsShowing() const { return window_ != nullptr; }
    // The window of the shown message, or nullptr.
    TKitShapeHintWindow *HintWindow() const { return window_.get(); }

private:
    bool setCapture_ = true;
    std::unique_ptr<TKitShapeHintWindow> window_;
};
