/*
 * Implements the pixel routines declared in the header on 24-bit scanlines. Each routine checks
 * pixel formats first, then narrows the rectangle with Span against every bitmap involved, each at
 * its own origin. Grey, invert and brighten share forEachRow and supply only a per-row byte
 * lambda. The mirrors and the blend run their own row loops, because their row or column mapping,
 * or their second source, differs. Every loop copies source bytes into a buffer before writing the
 * target, so the target may be a source bitmap. Grey and blend build their lookup tables on each
 * call.
 */
#include "uikit/KitPixels.h"

#include "uikit/KitBitmap.h"
#include "uikit/KitNumerics.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// The bytes of one pixel; the grey routine reads them as blue, green, red.
constexpr int PixelBytes = 3;

// The part of a rectangle every bitmap involved can serve: relative offsets
// [left, right) × [top, bottom) from the rectangle's top-left.
struct Span
{
    int left;
    int top;
    int right;
    int bottom;

    explicit Span(const QRect &rect) : left(0), top(0), right(rect.width()), bottom(rect.height()) {}

    // Keeps origin + offset inside the bitmap.
    void clipTo(const TKitBitmap &bitmap, const QPoint &origin)
    {
        // Example: a rect at x = -3 with width 10 on a bitmap 5 wide gives left 3 and right
        // min(10, 5 + 3) = 8, which is source columns 0 … 4.
        left = qMax(left, -origin.x());
        top = qMax(top, -origin.y());
        right = qMin(right, bitmap.width() - origin.x());
        bottom = qMin(bottom, bitmap.height() - origin.y());
    }
    bool isEmpty() const { return right <= left || bottom <= top; }
};

// Runs op(sourceBytes, targetBytes, byteCount) over the rows of the span;
// each source row piece is copied first so that the same bitmap may be
// source and target.
template <typename Op>
void forEachRow(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                const QPoint &point, Op op)
{
    Span span(rect);
    span.clipTo(source, rect.topLeft());
    span.clipTo(target, point);
    if (span.isEmpty())
        return;
    // Only the clipped columns are copied; rows outside the span are skipped by the loop bounds.
    const int bytes = (span.right - span.left) * PixelBytes;
    std::vector<quint8> row(size_t(bytes), 0);
    for (int dy = span.top; dy < span.bottom; ++dy) {
        const quint8 *from = source.scanLine(rect.y() + dy) + (rect.x() + span.left) * PixelBytes;
        std::memcpy(row.data(), from, size_t(bytes));
        quint8 *to = target.scanLine(point.y() + dy) + (point.x() + span.left) * PixelBytes;
        op(row.data(), to, bytes);
    }
}

void checkSourceAndTarget(const TKitBitmap &source, const TKitBitmap &target)
{
    CheckPixelFormat(source, QStringLiteral("Source"));
    CheckPixelFormat(target, QStringLiteral("Target"));
}

quint8 clampByte(int value)
{
    return quint8(qBound(0, value, 255));
}

} // namespace

EKitWrongPixelFormat::EKitWrongPixelFormat(const QString &name)
    : EKitError(QStringLiteral("Wrong PixelFormat in ") + name + QStringLiteral(" bitmap!"))
{
}

bool CheckPixelFormat(const TKitBitmap &bitmap, const QString &name)
{
    if (bitmap.pixelFormat() != TKitPixelFormat::pf24bit)
        throw EKitWrongPixelFormat(name);
    return true;
}

void GreyBitmap(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                const QPoint &point)
{
    checkSourceAndTarget(source, target);
    // Tables turn each weighted product into one lookup per byte.
    std::array<quint8, 256> red{}, green{}, blue{};
    for (int v = 0; v < 256; ++v) {
        red[v] = quint8(KitRound(v * 0.3));
        green[v] = quint8(KitRound(v * 0.59));
        blue[v] = quint8(KitRound(v * 0.11));
    }
    forEachRow(source, rect, target, point, [&](const quint8 *from, quint8 *to, int bytes) {
        for (int i = 0; i < bytes; i += PixelBytes) {
            // For white the sum is 76 + 150 + 28 = 254, and each table only grows with v, so the
            // sum always fits in a byte.
            const quint8 grey = quint8(blue[from[i]] + green[from[i + 1]] + red[from[i + 2]]);
            to[i] = to[i + 1] = to[i + 2] = grey;
        }
    });
}

void MirrorVertical(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                    const QPoint &point)
{
    checkSourceAndTarget(source, target);
    if (rect.isEmpty())
        return;
    // Columns translate; only rows are mirrored.
    Span columns(rect);
    columns.clipTo(source, rect.topLeft());
    columns.clipTo(target, point);
    // Rows are not clipped here, because row i is written from row h - 1 - i; readRow and writeRow
    // check each row against its own bitmap.
    if (columns.right <= columns.left)
        return;
    const int bytes = (columns.right - columns.left) * PixelBytes;
    const int h = rect.height();
    std::vector<quint8> upper(static_cast<size_t>(bytes)), lower(static_cast<size_t>(bytes));
    const auto readRow = [&](int dy, std::vector<quint8> &into) {
        const int y = rect.y() + dy;
        if (y < 0 || y >= source.height())
            return false;
        std::memcpy(into.data(), source.scanLine(y) + (rect.x() + columns.left) * PixelBytes,
                    size_t(bytes));
        return true;
    };
    const auto writeRow = [&](int dy, const std::vector<quint8> &from) {
        const int y = point.y() + dy;
        if (y >= 0 && y < target.height())
            std::memcpy(target.scanLine(y) + (point.x() + columns.left) * PixelBytes, from.data(),
                        size_t(bytes));
    };
    // Pairs from the outside in; both rows are read before either is
    // written, and the middle row of an odd count is copied onto itself.
    for (int i = 0; i <= (h - 1) / 2; ++i) {
        // Example: h = 5 runs i = 0, 1, 2, giving the pairs (0, 4), (1, 3) and (2, 2).
        const int j = h - 1 - i;
        const bool hasUpper = readRow(i, upper);
        const bool hasLower = readRow(j, lower);
        // A source row outside the source leaves its mirrored target row unchanged.
        if (hasUpper)
            writeRow(j, upper);
        if (hasLower)
            writeRow(i, lower);
    }
}

void MirrorHorizontal(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                      const QPoint &point)
{
    checkSourceAndTarget(source, target);
    if (rect.isEmpty())
        return;
    const int w = rect.width();
    const int firstColumn = qMax(0, -rect.x());
    // Columns are clipped only against the source. Each column lands at a mirrored target x, so
    // the target is checked per pixel below.
    const int endColumn = qMin(w, source.width() - rect.x());
    if (endColumn <= firstColumn)
        return;
    // Holds the whole rectangle width; only columns firstColumn … endColumn - 1 are filled and
    // read.
    std::vector<quint8> row(size_t(w) * PixelBytes);
    for (int dy = 0; dy < rect.height(); ++dy) {
        const int sy = rect.y() + dy;
        const int ty = point.y() + dy;
        // Rows outside either bitmap are skipped whole.
        if (sy < 0 || sy >= source.height() || ty < 0 || ty >= target.height())
            continue;
        const quint8 *from = source.scanLine(sy) + rect.x() * PixelBytes;
        std::memcpy(row.data() + firstColumn * PixelBytes, from + firstColumn * PixelBytes,
                    size_t(endColumn - firstColumn) * PixelBytes);
        quint8 *to = target.scanLine(ty);
        for (int dx = firstColumn; dx < endColumn; ++dx) {
            // Example: w = 4 and point.x = 10 send column 0 to x 13 and column 3 to x 10.
            const int tx = point.x() + (w - 1 - dx);
            if (tx >= 0 && tx < target.width())
                std::memcpy(to + tx * PixelBytes, row.data() + dx * PixelBytes, PixelBytes);
        }
    }
}

void InvertBitmap(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                  const QPoint &point)
{
    checkSourceAndTarget(source, target);
    forEachRow(source, rect, target, point, [](const quint8 *from, quint8 *to, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to[i] = quint8(255 - from[i]);
    });
}

void BrightenBitmap(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                    TKitBrightness amount, const QPoint &point)
{
    checkSourceAndTarget(source, target);
    forEachRow(source, rect, target, point, [amount](const quint8 *from, quint8 *to, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to[i] = clampByte(from[i] + amount);
    });
}

void BlendBitmaps(const TKitBitmap &source1, const TKitBitmap &source2, const QRect &rect,
                  const QPoint &targetPoint, float factor, TKitBitmap &target,
                  const QPoint &source2Point)
{
    CheckPixelFormat(source1, QStringLiteral("Source 1"));
    CheckPixelFormat(source2, QStringLiteral("Source 2"));
    CheckPixelFormat(target, QStringLiteral("Target"));
    // Indexed by s1 - s2 + 255, covering every difference from -255 to 255.
    std::array<int, 511> table{};
    for (int d = -255; d <= 255; ++d)
        table[size_t(d + 255)] = int(KitRound(double(d) * double(factor)));

    Span span(rect);
    span.clipTo(source1, rect.topLeft());
    span.clipTo(source2, source2Point);
    // The span shrinks to what source1, source2 and the target can all serve, each at its own
    // origin.
    span.clipTo(target, targetPoint);
    if (span.isEmpty())
        return;
    const int bytes = (span.right - span.left) * PixelBytes;
    std::vector<quint8> first(static_cast<size_t>(bytes)), second(static_cast<size_t>(bytes));
    for (int dy = span.top; dy < span.bottom; ++dy) {
        // Both source rows are copied before the target row is written, so the target may be
        // either source.
        std::memcpy(first.data(),
                    source1.scanLine(rect.y() + dy) + (rect.x() + span.left) * PixelBytes,
                    size_t(bytes));
        std::memcpy(second.data(),
                    source2.scanLine(source2Point.y() + dy)
                        + (source2Point.x() + span.left) * PixelBytes,
                    size_t(bytes));
        quint8 *to = target.scanLine(targetPoint.y() + dy) + (targetPoint.x() + span.left) * PixelBytes;
        for (int i = 0; i < bytes; ++i)
            to[i] = clampByte(second[i] + table[size_t(first[i] - second[i] + 255)]);
    }
}
