/*
 * Carries out the rectangle and number helpers and resolves the kit's folder lookups to fixed
 * system paths or to the running program's folder. The rectangle routines treat Right and Bottom
 * as lying just outside the rectangle. The folder routines settle the trailing separator through
 * the kit's byte-string helpers.
 */
#include "uikit/KitGeometry.h"

#include "uikit/KitStrings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

void GrowRect(TKitRect &R, int dx, int dy)
{
    R.Right += dx;
    R.Bottom += dy;
}

void RectSize(const TKitRect &R, int &W, int &H)
{
    W = R.Width();
    H = R.Height();
}

void ScaleRectToFit(const TKitRect &Src, const TKitRect &Dest, TKitRect &R)
{
    const long double w0 = Src.Width(), h0 = Src.Height();
    const long double w1 = Dest.Width(), h1 = Dest.Height();
    // A source with zero width or height would make the ratios below divide by zero, so it gives
    // an empty rectangle at Dest's corner.
    if (w0 == 0 || h0 == 0) {
        R = {Dest.Left, Dest.Top, Dest.Left, Dest.Top};
        return;
    }
    // The smaller ratio makes both sides fit: Src 40 x 20 into Dest 100 x 100 gives f = min(2.5,
    // 5) = 2.5 and a 100 x 50 result.
    const long double f = std::min(w1 / w0, h1 / h0);
    R = {0, 0, int(std::trunc(w0 * f)), int(std::trunc(h0 * f))};
    R.Left += Dest.Left;
    R.Right += Dest.Left;
    R.Top += Dest.Top;
    R.Bottom += Dest.Top;
}

void RotatedRectExtent(TKitRect &R, int Angle)
{
    if (Angle == 0)
        return;
    const double t = Angle * 0.017453292519943295;
    const double s = std::sin(t), c = std::cos(t);
    const int hw = R.Width() / 2, hh = R.Height() / 2;  // truncating toward zero
    const int cx = R.Left + hw, cy = R.Top + hh;
    // Rounding to the nearest integer, ties to even.
    auto round = [](double v) { return int(std::nearbyint(v)); };
    const int a = round(hw * c - hh * s);
    const int b = round(hw * c + hh * s);
    const int d = round(hw * s - hh * c);
    const int e = round(hw * s + hh * c);
    // xs and ys hold four corner points built from offsets about the centre; their smallest and
    // largest values form the bounding box.
    const int xs[4] = {cx - a, cx - b, cx + b, cx + a};
    const int ys[4] = {cy + d, cy + e, cy - e, cy - d};
    R.Left = *std::min_element(xs, xs + 4);
    R.Right = *std::max_element(xs, xs + 4);
    R.Top = *std::min_element(ys, ys + 4);
    R.Bottom = *std::max_element(ys, ys + 4);
    // Only the size is kept; the box is moved so that its corner lies at 0, 0.
    R = {0, 0, R.Right - R.Left, R.Bottom - R.Top};
}

namespace {
// The first element that Better prefers to every later one; 0 for none.
template <class T, class Better>
T pick(std::initializer_list<T> values, Better better)
{
    // An empty list returns T(0), which callers cannot tell apart from a real 0 element.
    if (values.size() == 0)
        return T(0);
    T best = *values.begin();
    for (T v : values)
        if (better(v, best))
            best = v;
    return best;
}
} // namespace

int MaxIntOf(std::initializer_list<int> Values) { return pick(Values, std::greater<int>()); }

int MinIntOf(std::initializer_list<int> Values) { return pick(Values, std::less<int>()); }

double MinFloatOf(std::initializer_list<double> Values) { return pick(Values, std::less<double>()); }

// Widening to 64 bits keeps a + b from overflowing: MidValue(INT_MAX, INT_MAX) gives INT_MAX, and
// MidValue(-3, 0) gives -1 by truncation.
int MidValue(int a, int b) { return int((qint64(a) + qint64(b)) / 2); }

QString WindowsDirectory() { return QStringLiteral("/etc"); }

QString SystemDirectory() { return QStringLiteral("/usr/lib"); }

QString AppDirectory()
{
    QString dir;
    // Without an application object the path comes from /proc/self/exe, and section(..., 0, -2)
    // drops the file name from it.
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return QString::fromUtf8(AppendTrailingDelimiter(dir.toUtf8(), KitPathDelimiter));
}

QString GetPrefixedDir(TKitPathPrefix Prefix, bool WithBackslash)
{
    QString dir;
    switch (Prefix) {
    case ppWindows:
        dir = WindowsDirectory();
        break;
    case ppSystem:
        dir = SystemDirectory();
        break;
    case ppProgram:
        dir = AppDirectory();
        break;
    default:
        return QString();
    }
    const QByteArray bytes = dir.toUtf8();
    // The text goes through UTF-8 because the separator helpers work on byte arrays.
    return QString::fromUtf8(WithBackslash ? AppendTrailingDelimiter(bytes, KitPathDelimiter)
                                           : StripTrailingDelimiter(bytes, KitPathDelimiter));
}
