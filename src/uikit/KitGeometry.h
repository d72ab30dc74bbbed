#pragma once
// The kit's general routines: rectangle arithmetic for the drawing routines
// and the shaped hint window, small numeric helpers, and the lookup of the
// system, system-library and program folders.

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <initializer_list>

// A rectangle as the kit computes with it: Right and Bottom lie just outside
// it, so width = Right - Left and height = Bottom - Top.
struct TKitRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool operator==(const TKitRect &) const = default;

    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TKitRect FromQRect(const QRect &r)
    {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
};

constexpr TKitRect KitRect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

// R.Right += dx; R.Bottom += dy.
void GrowRect(TKitRect &R, int dx, int dy);

// W := width, H := height.
void RectSize(const TKitRect &R, int &W, int &H);

// Src's size scaled to fit into Dest with its aspect ratio kept, placed at
// Dest's top-left corner.  An empty source gives an empty rectangle there.
void ScaleRectToFit(const TKitRect &Src, const TKitRect &Dest, TKitRect &R);

// R becomes the bounding box of R rotated by Angle degrees about its centre,
// moved so that Left and Top are 0.  Angle 0 leaves R as it is.
void RotatedRectExtent(TKitRect &R, int Angle);

// Largest and smallest element (the first of equal ones); 0 for no element.
int MaxIntOf(std::initializer_list<int> Values);
int MinIntOf(std::initializer_list<int> Values);
double MinFloatOf(std::initializer_list<double> Values);

// (a + b) div 2, truncating toward zero.
int MidValue(int a, int b);

// Where the kit's folder lookups point.
enum TKitPathPrefix : quint8 { ppWindows, ppSystem, ppProgram, ppFixed };

// This platform's folder separator, used by the folder routines.
constexpr char KitPathDelimiter = '/';

// The system's configuration folder (in the place of the Windows folder),
// without trailing separator.
QString WindowsDirectory();
// The system's library folder (in the place of the Windows system folder).
QString SystemDirectory();
// The folder of the program file, with its trailing separator.
QString AppDirectory();

// The folder of Prefix with exactly one trailing separator (WithBackslash)
// or none; ppFixed and any other value give the empty text.
QString GetPrefixedDir(TKitPathPrefix Prefix, bool WithBackslash);
