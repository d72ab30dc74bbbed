/*
 * Formats picked numbers; for example, 255 with four hex digits gives "00FF".
 */
#include "pickers/PickerHost.h"

QString PickedNumberText(int n, bool hex, int hexDigits)
{
    if (!hex)
        return QString::number(n);
    return QStringLiteral("%1").arg(n, hexDigits, 16, QLatin1Char('0')).toUpper();
}
