// The art picker as the user sees it, with art files written by the tests
// and a fake main window.

#include "PickerFixtures.h"
#include "pickers/Color15bit.h"
#include "pickers/DrawGrid.h"
#include "pickers/TUOArt.h"
#include "pickers/TUOArtForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// T marks a pixel the tile leaves out. expectTileInCell expects white wherever a picture holds any
// negative value.
constexpr int T = -1;

// Rows are the outer vectors. kRed is 3 wide and 2 high and kGreen is 2 wide and 3 high, so a swap
// of width and height would move pixels in the checks below.
const Picture kRed = {{0x7C00, 0x7C00, T}, {0x7C00, 0x001F, 0x001F}};
const Picture kGreen = {{T, 0x03E0}, {0x03E0, 0x0421}, {0x03E0, T}};

// Each test gets its own temporary folder. Art files written there before showForm are what the
// form shows.
class UOArtFormTest : public ::testing::Test
{
protected:
    // This runs after form_ has been built with the host pointer. The tests write their art files
    // after this and before the first showForm.
    UOArtFormTest() { host_.folder = dir_.path(); }
    // The destructor body runs before the members are destroyed, so the form is hidden while dir_
    // and host_ still exist.
    ~UOArtFormTest() override { form_.hide(); }

    void showForm()
    {
        form_.show();
        // Lets show-time handling and painting finish before the test looks at widgets.
        QApplication::processEvents();
    }
    // The picture of a visible cell.
    QImage cell(int col, int row)
    {
        // Only cells in view are painted, so the grid scrolls first. The model index takes (row,
        // col), while the helpers take (col, row).
        form_.DrawGrid1->scrollTo(form_.DrawGrid1->model()->index(row, col));
        QApplication::processEvents();
        const QRect r = form_.DrawGrid1->cellRect(col, row);
        // cellRect is in viewport coordinates, so it crops the grabbed viewport image to exactly
        // that cell.
        return form_.DrawGrid1->viewport()->grab().toImage().copy(r);
    }
    void select(int col, int row)
    {
        form_.DrawGrid1->setCurrentCell(col, row);
        QApplication::processEvents();
    }

    // The declaration order matters: dir_ is built before host_, and form_ comes last because it
    // takes &host_.
    QTemporaryDir dir_;
    FakeHost host_;
    TUOArtForm form_{nullptr, &host_};
};

// The cell shows the tile where the art control puts it in its 64 x 112
// picture, white around it.
void expectTileInCell(const QImage &img, const Picture &pic, const char *what)
{
    // The tile must sit unscaled at the rect TUOArt::tileRect gives for a 64 x 112 picture.
    ASSERT_EQ(img.size(), QSize(64, 112)) << what;
    const QSize size(int(pic[0].size()), int(pic.size()));
    const QRect at = TUOArt::tileRect(size, QSize(64, 112), 0, 0);
    ASSERT_EQ(at.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The picture is indexed [row][column].
            const int c = pic[size_t(y)][size_t(x)];
            // Negative entries expect white. Other entries expect the 15-bit colour widened to 24
            // bits.
            const QRgb want = c < 0 ? qRgb(255, 255, 255) : RgbOf24(Color15To24(uint16_t(c)));
            EXPECT_EQ(img.pixel(at.topLeft() + QPoint(x, y)), want) << what << " " << x << "," << y;
        }
    }
    // QRect::bottom() is inclusive, so bottom() + 1 is the first row under the tile. These two
    // pixels show the tile is not drawn wider to the left or taller than its picture.
    EXPECT_EQ(img.pixel(at.left() - 1, at.top()), qRgb(255, 255, 255)) << what;
    EXPECT_EQ(img.pixel(at.left(), at.bottom() + 1), qRgb(255, 255, 255)) << what;
}

bool hasDarkPixels(const QImage &img, const QRect &area)
{
    // Both bounds are inclusive. A grey level under 100 counts as dark, such as the digits of a
    // number.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST_F(UOArtFormTest, ControlsCarryTheirNamesAndCaptions)
{
    EXPECT_EQ(form_.objectName(), "UOArtForm");
    EXPECT_EQ(form_.windowTitle(), "Art-Auswahl (ActiveX Version)");
    EXPECT_EQ(form_.RadioButton2->text(), "Hex");
    EXPECT_EQ(form_.RadioButton1->text(), "Dec");
    EXPECT_TRUE(form_.RadioButton2->isChecked());
    EXPECT_EQ(form_.InsertButton->text(), "Einfügen");
    EXPECT_EQ(form_.BitBtn2->text(), "Clipboard");
    EXPECT_EQ(form_.BitBtn1->text(), "Abbrechen");
    EXPECT_EQ(form_.DrawGrid1->accessibleName(), "Item-Grafiken");
    EXPECT_EQ(form_.DrawGrid1->colCount(), 6);
    // 6 columns times 2731 rows give slots 0 to 16385. The last cell, (5, 2730), is 2730 * 6 + 5 =
    // 16385.
    EXPECT_EQ(form_.DrawGrid1->rowCount(), 2731);
    EXPECT_EQ(form_.DrawGrid1->cellSize(), QSize(64, 112));
}

// The art control exists only while the form is shown. It is created hidden inside the hidden
// Panel1 and is gone again after "Abbrechen".
TEST_F(UOArtFormTest, ArtControlLivesWhileTheDialogShows)
{
    EXPECT_EQ(form_.UOArt, nullptr);
    showForm();
    ASSERT_NE(form_.UOArt, nullptr);
    EXPECT_EQ(form_.UOArt->parentWidget(), form_.Panel1);
    EXPECT_EQ(form_.UOArt->geometry(), QRect(10, 10, 64, 112));
    EXPECT_EQ(form_.UOArt->ArtType(), 0);
    EXPECT_FALSE(form_.UOArt->isVisibleTo(&form_));
    EXPECT_FALSE(form_.Panel1->isVisibleTo(&form_));
    form_.BitBtn1->click();
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.UOArt, nullptr);
    EXPECT_TRUE(form_.Panel1->findChildren<TUOArt *>().isEmpty());
}

TEST_F(UOArtFormTest, NumbersAndTexts)
{
    showForm();
    struct Case { int col, row; QString hexLabel, hex, dec; };
    // The number is row * 6 + col. For example, (5, 2) gives 17: hex "11" with the label "$11",
    // and dec "17". Hex has at least two digits ("00"), while dec is not padded.
    const Case cases[] = {
        {5, 2, "$11", "11", "17"},
        {0, 0, "$00", "00", "0"},
        {1, 0, "$01", "01", "1"},
        {4, 2730, "$4000", "4000", "16384"},
        {5, 2730, "$4001", "4001", "16385"},
    };
    for (const Case &c : cases) {
        form_.RadioButton2->click();
        select(c.col, c.row);
        EXPECT_EQ(form_.Label2->text(), c.hexLabel);
        EXPECT_EQ(form_.NumberText(), c.hex);
        form_.RadioButton1->click();
        EXPECT_EQ(form_.Label2->text(), c.dec);
        EXPECT_EQ(form_.NumberText(), c.dec);
    }
}

TEST_F(UOArtFormTest, InsertHandsTheNumberToThePageAndCloses)
{
    struct Case { int col, row; bool hex; QString text; };
    // Each case shows the form again, because "Einfügen" closes it.
    for (const Case &c : {Case{5, 2, true, "11"}, Case{0, 0, true, "00"}, Case{5, 2, false, "17"}}) {
        host_.inserted.clear();
        showForm();
        (c.hex ? form_.RadioButton2 : form_.RadioButton1)->click();
        select(c.col, c.row);
        ASSERT_TRUE(form_.InsertButton->isEnabled());
        form_.InsertButton->click();
        // The page receives NumberText exactly once, in the mode chosen.
        EXPECT_EQ(host_.inserted, QStringList{c.text});
        EXPECT_FALSE(form_.isVisible());
        EXPECT_EQ(form_.result(), QDialog::Accepted);
    }
}

TEST_F(UOArtFormTest, ClipboardKeepsTheDialogOpen)
{
    showForm();
    // Slot 3 * 6 + 1 = 19, which is "13" in the hex mode the form starts in. The second click
    // shows that repeated copies neither close the form nor insert.
    select(1, 3);
    form_.BitBtn2->click();
    form_.BitBtn2->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "13");
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(host_.inserted.isEmpty());
}

TEST_F(UOArtFormTest, NoActivePageNoInsert)
{
    // The host reports no active page. Only "Einfügen" is disabled; the clipboard button stays
    // enabled.
    host_.page = false;
    showForm();
    EXPECT_FALSE(form_.InsertButton->isEnabled());
    EXPECT_TRUE(form_.BitBtn2->isEnabled());
}

TEST_F(UOArtFormTest, CurrentCellAndModeStayBetweenShowings)
{
    showForm();
    form_.RadioButton1->click();
    select(2, 1500);
    form_.hide();
    showForm();
    EXPECT_EQ(form_.DrawGrid1->col(), 2);
    EXPECT_EQ(form_.DrawGrid1->row(), 1500);
    EXPECT_TRUE(form_.RadioButton1->isChecked());
    // 1500 * 6 + 2 = 9002, shown in decimal because "Dec" stayed checked.
    EXPECT_EQ(form_.Label2->text(), "9002");
    // The current cell is in view.
    EXPECT_TRUE(form_.DrawGrid1->viewport()->rect().intersects(form_.DrawGrid1->cellRect(2, 1500)));
}

TEST_F(UOArtFormTest, CellsShowTheirTilesAndNumbers)
{
    // Art numbers 1, 17 and 16385 land in cells (1, 0), (5, 2) and (5, 2730). Slot 2 stays empty.
    writeItemArt(dir_.path(), {{1, encodeTile(kRed)}, {17, encodeTile(kGreen)}, {16385, encodeTile(kRed)}});
    showForm();
    // Puts the current cell at (0, 0), so its outline falls on none of the cells checked.
    select(0, 0);
    expectTileInCell(cell(1, 0), kRed, "art 1");
    expectTileInCell(cell(5, 2), kGreen, "art 17");
    expectTileInCell(cell(5, 2730), kRed, "art 16385");
    // An empty slot: white, with only its number.
    const QImage empty = cell(2, 0);
    EXPECT_EQ(empty.pixel(32, 56), qRgb(255, 255, 255));
    // The number at the top left of each cell.
    for (const QImage &img : {cell(1, 0), cell(2, 0), cell(5, 2730)})
        EXPECT_TRUE(hasDarkPixels(img, QRect(2, 1, 20, 14)));
    // The middle of an empty cell has nothing dark, only the number in its corner.
    EXPECT_FALSE(hasDarkPixels(cell(2, 0), QRect(30, 20, 30, 90)));
}

TEST_F(UOArtFormTest, LowerAndUpperCaseArtFilesAreFound)
{
    // The two extra arguments name the index and data files in mixed case.
    writeItemArt(dir_.path(), {{0, encodeTile(kGreen)}}, "ArtIdx.MUL", "ART.mul");
    showForm();
    expectTileInCell(cell(0, 0), kGreen, "art 0");
}

TEST_F(UOArtFormTest, CurrentCellHasABlueOutline)
{
    showForm();
    select(4, 1);
    const QRgb blue = qRgb(0, 0, 255);
    const QImage cur = cell(4, 1);
    const int w = cur.width(), h = cur.height();
    // The outline lies one pixel inside the top and left edges and on the last column and row.
    // Column 0 and the centre stay free of it.
    for (QPoint p : {QPoint(1, 1), QPoint(w / 2, 1), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1), QPoint(1, h / 2)})
        EXPECT_EQ(cur.pixel(p), blue) << p.x() << "," << p.y();
    EXPECT_NE(cur.pixel(0, h / 2), blue);
    EXPECT_NE(cur.pixel(w / 2, h / 2), blue);
    // The neighbours above, left and right of the current cell have no outline at their edges.
    for (QPoint other : {QPoint(3, 1), QPoint(4, 0), QPoint(5, 1)}) {
        const QImage img = cell(other.x(), other.y());
        EXPECT_NE(img.pixel(1, h / 2), blue);
        EXPECT_NE(img.pixel(w - 1, h / 2), blue);
    }
}

TEST_F(UOArtFormTest, BrokenArtFilesShowWhatIsValid)
{
    const QByteArray tile = encodeTile(kRed);
    // The eight filler bytes put the tile at offset 8, the offset item 0 gives.
    QByteArray data("filler--");
    data.append(tile);
    // Cell n of row 0 shows the index entry base + n. This is why entries are keyed from 0x4000.
    const int base = 0x4000;
    ASSERT_TRUE(WriteTestFile(dir_.filePath("art.mul"), data));
    // Item 0 fine, 1 past the end, 2 of absurd length, 3 cut after one row
    // of pixels; the index itself ends inside item 4's entry.
    QByteArray idx = artIndex(base + 4, {{base + 0, {8, int32_t(tile.size()), 0}},
                                         {base + 1, {1 << 30, 64, 0}},
                                         {base + 2, {8, 0x7FFFFFFF, 0}},
                                         {base + 3, {8, 8 + 4 + 4 + 4 + 2 * 2 + 4, 0}}});
    idx.append(QByteArray(5, '\0'));
    ASSERT_TRUE(WriteTestFile(dir_.filePath("artidx.mul"), idx));
    showForm();
    expectTileInCell(cell(0, 0), kRed, "fine");
    // Even with a length far past the file's end, the whole tile at its offset still shows.
    expectTileInCell(cell(2, 0), kRed, "absurd length");
    expectTileInCell(cell(3, 0), {{0x7C00, 0x7C00, T}, {T, T, T}}, "cut");
    // Entry 1 points past the data, entry 4 is cut short and entry 5 is past the index's end, so
    // all three cells stay white.
    for (int col : {1, 4, 5})
        EXPECT_EQ(cell(col, 0).pixel(32, 56), qRgb(255, 255, 255)) << col;
}

} // namespace
