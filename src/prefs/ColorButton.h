#pragma once
// A colour button: shows a colour and offers a palette of the sixteen basic
// colours plus "Andere..." (the colour dialog).  It keeps the 32-bit colour
// value exactly as it was given (red in the low byte; with the high byte
// 255 a system colour index), so a value the user leaves alone is handed
// back unchanged.

#include <QToolButton>
#include <cstdint>

class QMenu;

// A Qt colour as a 32-bit colour value (red in the low byte).
int32_t ColorValueOf(const QColor &c);

class TColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TColorButton(QWidget *parent = nullptr);

    int32_t colorValue() const { return value_; }
    // Shows the value; emits nothing.
    void setColorValue(int32_t value);

    // The palette: caption and value of each of its entries.
    struct PaletteEntry {
        const char *caption;
        int32_t value;
    };
    static const PaletteEntry *palette(int *count);

signals:
    // The user chose another colour.
    void colorChanged(int32_t value);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void choose(int32_t value);
    void chooseOther();
    void updateSwatch();

    int32_t value_ = 0;
    QMenu *menu_ = nullptr;
};
