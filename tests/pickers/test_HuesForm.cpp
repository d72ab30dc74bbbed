// The hue picker as the user sees it, against colour tables written by the
// tests and a fake main window.

#include "PickerFixtures.h"
#include "TestSupport.h"
#include "pickers/Color15bit.h"
#include "pickers/DrawGrid.h"
#include "pickers/THuesForm.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Fixed opening of the error text for a missing colour table; each test appends the path that was
// looked up.
const QString kMissing = QStringLiteral("Die Hues.mul konnte nicht geladen werden!\n"
                                        "Bitte überprüfen Sie die Pfad Einstellungen nochmals.\n"
                                        "Der aktuell eingestellte Pfad ist:\n");

// Turns a 15-bit colour into the pixel value the widgets are expected to paint, through the same
// conversion the picker uses.
QRgb rgb15(uint16_t c) { return RgbOf24(Color15To24(c)); }

// Each test gets its own temporary folder as the game folder, a fake main window and a dialog
// script. Members are built in declaration order, so form_ is built after host_ and dialogs_,
// which it relies on, and is destroyed before them.
class HuesFormTest : public ::testing::Test
{
protected:
    // Tests may change host_.folder before showing the form, because the folder is only read when
    // the form is shown.
    HuesFormTest() { host_.folder = dir_.path(); }
    // Hides the form before the members it uses are destroyed.
    ~HuesFormTest() override { form_.hide(); }

    // The name parameter lets a test write the table under another spelling, such as "hues.mul".
    void writeHues(const QByteArray &bytes, const QString &name = QStringLiteral("Hues.mul"))
    {
        ASSERT_TRUE(WriteTestFile(dir_.filePath(name), bytes));
    }
    // Showing is what loads the table (see ShowingAgainRereadsTheTableAndStartsInHex); processing
    // events lets the show handling finish before the checks run.
    void showForm()
    {
        form_.show();
        QApplication::processEvents();
    }
    QImage shot(QWidget *w) { return w->grab().toImage(); }
    QRgb cellCentre(DrawGrid *grid, int col, int row)
    {
        const QRect r = grid->cellRect(col, row);
        return shot(grid->viewport()).pixel(r.center());
    }

    QTemporaryDir dir_;
    FakeHost host_;
    DialogScript dialogs_;
    THuesForm form_{nullptr, &host_};
};

// 8 grid columns match the 8 hues in each file group; the one-row strip of 32 cells holds one
// hue's 32 colours.
TEST_F(HuesFormTest, ControlsCarryTheirNamesAndCaptions)
{
    EXPECT_EQ(form_.objectName(), "HuesForm");
    EXPECT_EQ(form_.windowTitle(), "Farbcode Auswahl");
    EXPECT_EQ(form_.RadioButton1->text(), "Hex");
    EXPECT_EQ(form_.RadioButton2->text(), "Dec");
    EXPECT_EQ(form_.InsertButton->text(), "Einfügen");
    EXPECT_FALSE(form_.InsertButton->toolTip().isEmpty());
    EXPECT_EQ(form_.BitBtn1->text(), "Clipboard");
    EXPECT_EQ(form_.CancelButton->text(), "Abbrechen");
    EXPECT_EQ(form_.HuesGrid->accessibleName(), "Farbtabelle");
    EXPECT_EQ(form_.ListBox1->accessibleName(), "Farbliste");
    EXPECT_EQ(form_.DG1->accessibleName(), "Farben des Farbtons");
    EXPECT_EQ(form_.JvColorSquare1->accessibleName(), "Gewählte Farbe");
    EXPECT_EQ(form_.HuesGrid->colCount(), 8);
    EXPECT_EQ(form_.DG1->colCount(), 32);
    EXPECT_EQ(form_.DG1->rowCount(), 1);
}

// The folder ends in "/", but the reported path has a single slash before the file name. The
// dialog offers only Cancel, and the form stays open with empty controls.
TEST_F(HuesFormTest, MissingFileIsReportedWithThePath)
{
    host_.folder = dir_.path() + "/";
    showForm();
    ASSERT_EQ(dialogs_.requests().size(), 1);
    const Dialogs::Request &q = dialogs_.requests()[0];
    EXPECT_EQ(q.kind, Dialogs::Kind::Error);
    EXPECT_EQ(q.buttons, unsigned(Dialogs::Cancel));
    EXPECT_EQ(q.text, kMissing + dir_.path() + "/Hues.mul");
    EXPECT_FALSE(form_.InsertButton->isEnabled());
    EXPECT_FALSE(form_.BitBtn1->isEnabled());
    EXPECT_EQ(form_.HuesGrid->rowCount(), 0);
    EXPECT_EQ(form_.ListBox1->count(), 0);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(form_.windowTitle(), "Farbcode Auswahl");
}

// huesFile(3, 100) gives 3 groups of 8, so 24 hues in 3 grid rows; the 100 trailing bytes are
// ignored.
TEST_F(HuesFormTest, ShowingFillsGridAndListAndSelectsTheFirstHue)
{
    writeHues(huesFile(3, 100));
    showForm();
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_TRUE(form_.InsertButton->isEnabled());
    EXPECT_TRUE(form_.BitBtn1->isEnabled());
    EXPECT_TRUE(form_.RadioButton1->isChecked());
    EXPECT_EQ(form_.HuesGrid->rowCount(), 3);
    ASSERT_EQ(form_.ListBox1->count(), 24);
    EXPECT_EQ(form_.ListBox1->currentRow(), 0);
    // List row 0 is hue number 1, shown in hexadecimal with "$" and four digits.
    EXPECT_EQ(form_.Label2->text(), "$0001");
    // 20 characters without NUL make the whole name.
    EXPECT_EQ(form_.windowTitle(), "Farbcode Auswahl - ABCDEFGHIJKLMNOPQRST");
    // Each item's text is its representative colour value.
    EXPECT_EQ(form_.ListBox1->item(9)->text(), QString::number(Color15To24(testHueColor(9, 31))));

    // Hue 1's name holds a Windows-1252 umlaut, which must arrive as "ü".
    form_.ListBox1->setCurrentRow(1);
    EXPECT_EQ(form_.windowTitle(), "Farbcode Auswahl - Grün dunkel");
}

TEST_F(HuesFormTest, LowerCaseFileNameIsFound)
{
    writeHues(huesFile(1), "hues.mul");
    showForm();
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_EQ(form_.ListBox1->count(), 8);
}

// The folder is read-only only while the form loads. Write access is given back before any check,
// so the temporary folder can still be removed when a check fails.
TEST_F(HuesFormTest, ReadOnlyGameFolderIsNotInUse)
{
    writeHues(huesFile(2));
    QFile::setPermissions(dir_.filePath("Hues.mul"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
    showForm();
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join("|").toStdString();
    EXPECT_EQ(form_.ListBox1->count(), 16);
    EXPECT_TRUE(form_.InsertButton->isEnabled());
}

// Row 32 is hue 33, which is 0x21. The label adds "$" in hex mode, but NumberText never carries
// it.
TEST_F(HuesFormTest, NumberTextsForHue33)
{
    writeHues(huesFile(5));
    showForm();
    form_.ListBox1->setCurrentRow(32);
    EXPECT_EQ(form_.Label2->text(), "$0021");
    EXPECT_EQ(form_.NumberText(), "0021");
    form_.RadioButton2->click();
    EXPECT_EQ(form_.Label2->text(), "33");
    EXPECT_EQ(form_.NumberText(), "33");
    form_.RadioButton1->click();
    EXPECT_EQ(form_.Label2->text(), "$0021");
}

// A screen reader chooses "Dec" or "Hex" through the buttons' own action
// ("toggle" for a radio button): the label follows as for a click.
TEST_F(HuesFormTest, ChoosingDecOrHexThroughTheAccessibleActionRefreshesTheLabel)
{
    writeHues(huesFile(5));
    showForm();
    form_.ListBox1->setCurrentRow(32);
    ASSERT_EQ(form_.Label2->text(), "$0021");
    const struct {
        QRadioButton *button;
        const char *label;
    } steps[] = {{form_.RadioButton2, "33"}, {form_.RadioButton1, "$0021"}};
    for (const auto &step : steps) {
        // Goes through the accessibility layer rather than click(), so the label must follow the
        // button's own toggle action.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(step.button);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->actionInterface(), nullptr);
        const QStringList actions = a->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        // The first action a radio button offers is its toggle.
        a->actionInterface()->doAction(actions.first());
        QApplication::processEvents();
        EXPECT_TRUE(step.button->isChecked()) << actions.join(',').toStdString();
        EXPECT_EQ(form_.Label2->text(), step.label);
    }
}

TEST_F(HuesFormTest, InsertHandsTheNumberToThePageAndCloses)
{
    struct Case { bool dec; QString text; };
    // Insert closes the form, so each case writes the table and shows the form again.
    for (const Case &c : {Case{false, "0021"}, Case{true, "33"}}) {
        host_.inserted.clear();
        writeHues(huesFile(5));
        showForm();
        form_.ListBox1->setCurrentRow(32);
        if (c.dec)
            form_.RadioButton2->click();
        form_.InsertButton->click();
        EXPECT_EQ(host_.inserted, QStringList{c.text});
        EXPECT_FALSE(form_.isVisible());
        EXPECT_EQ(form_.result(), QDialog::Accepted);
    }
}

// With the second argument true the number is upper-case hex padded to the given width but never
// cut: 0x10000 stays "10000". With it false, 17 is plain decimal "17".
TEST(PickedNumberText, DecimalOrPaddedUpperCaseHex)
{
    EXPECT_EQ(PickedNumberText(0x10000, true, 4), "10000");
    EXPECT_EQ(PickedNumberText(0xABC, true, 4), "0ABC");
    EXPECT_EQ(PickedNumberText(0, true, 2), "00");
    EXPECT_EQ(PickedNumberText(17, true, 2), "11");
    EXPECT_EQ(PickedNumberText(17, false, 2), "17");
}

// Row 10 is hue 11, giving "000B". A second click must leave the same text, and neither click
// closes the form or inserts anything.
TEST_F(HuesFormTest, ClipboardKeepsTheDialogOpen)
{
    writeHues(huesFile(2));
    showForm();
    form_.ListBox1->setCurrentRow(10);
    QApplication::clipboard()->setText("old");
    form_.BitBtn1->click();
    form_.BitBtn1->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "000B");
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(host_.inserted.isEmpty());
}

// A table shorter than one group: empty grid and list, the buttons stay
// enabled and hand out the number 0.
TEST_F(HuesFormTest, EmptyTableHandsOutNumberZero)
{
    // A group is 4 + 8 × (64 + 4 + 20) = 708 bytes, so 707 bytes is one byte short of a group and
    // 0 is none. Either way the table loads with no hues instead of failing.
    for (int size : {0, 707}) {
        writeHues(QByteArray(size, '\7'));
        showForm();
        EXPECT_TRUE(dialogs_.requests().isEmpty());
        EXPECT_EQ(form_.HuesGrid->rowCount(), 0);
        EXPECT_EQ(form_.ListBox1->count(), 0);
        EXPECT_EQ(form_.ListBox1->currentRow(), -1);
        EXPECT_EQ(form_.NumberText(), "0000");
        EXPECT_EQ(form_.Label2->text(), "$0000") << size;
        EXPECT_TRUE(form_.InsertButton->isEnabled()) << size;
        EXPECT_TRUE(form_.BitBtn1->isEnabled()) << size;
        form_.RadioButton2->click();
        EXPECT_EQ(form_.Label2->text(), "0");
        form_.BitBtn1->click();
        // In decimal mode the clipboard gets "0"; the insert below, back in hex, gives "0000".
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "0");
        EXPECT_TRUE(form_.isVisible());
        form_.RadioButton1->click();
        form_.InsertButton->click();
        EXPECT_EQ(host_.inserted, QStringList{"0000"}) << size;
        EXPECT_FALSE(form_.isVisible());
        host_.inserted.clear();
    }
}

// Without an active page only the clipboard route is left.
TEST_F(HuesFormTest, NoActivePageNoInsert)
{
    host_.page = false;
    writeHues(huesFile(1));
    showForm();
    EXPECT_FALSE(form_.InsertButton->isEnabled());
    EXPECT_TRUE(form_.BitBtn1->isEnabled());
}

TEST_F(HuesFormTest, GridCellPicksItsHue)
{
    writeHues(huesFile(3));
    showForm();
    // Column 3 of row 2 is hue index 2 × 8 + 3 = 19, hue number 20 = $0014. The title takes entry
    // 19's name.
    form_.HuesGrid->setCurrentCell(3, 2);
    EXPECT_EQ(form_.ListBox1->currentRow(), 19);
    EXPECT_EQ(form_.Label2->text(), "$0014");
    EXPECT_EQ(form_.windowTitle(), "Farbcode Auswahl - Farbe 19");
}

// Each showing reads the file again, goes back to the first hue and to hex, whatever was chosen
// before.
TEST_F(HuesFormTest, ShowingAgainRereadsTheTableAndStartsInHex)
{
    writeHues(huesFile(1));
    showForm();
    form_.RadioButton2->click();
    form_.ListBox1->setCurrentRow(5);
    form_.hide();
    writeHues(huesFile(2));
    showForm();
    EXPECT_EQ(form_.ListBox1->count(), 16);
    EXPECT_EQ(form_.ListBox1->currentRow(), 0);
    EXPECT_TRUE(form_.RadioButton1->isChecked());
    EXPECT_EQ(form_.Label2->text(), "$0001");
    // A table that went missing leaves nothing of the old one.
    form_.hide();
    // With the file gone the old table must not survive, and Clipboard turns off as in the
    // missing-file case.
    QFile::remove(dir_.filePath("Hues.mul"));
    showForm();
    EXPECT_EQ(form_.ListBox1->count(), 0);
    EXPECT_EQ(form_.HuesGrid->rowCount(), 0);
    EXPECT_FALSE(form_.BitBtn1->isEnabled());
}

TEST_F(HuesFormTest, GridCellsShowTheRepresentativeColours)
{
    // The 50 extra bytes make no partial fourth row. Each cell shows colour 31 of hue 8 × row +
    // col, checked at corners and centre.
    writeHues(huesFile(3, 50));
    showForm();
    const QImage img = shot(form_.HuesGrid->viewport());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 8; ++col) {
            const QRect r = form_.HuesGrid->cellRect(col, row);
            ASSERT_FALSE(r.isEmpty());
            const QRgb want = rgb15(testHueColor(8 * row + col, 31));
            for (QPoint p : {r.topLeft(), r.center(), r.bottomRight()})
                EXPECT_EQ(img.pixel(p), want) << col << "," << row;
        }
    }
}

TEST_F(HuesFormTest, StripAndSquareShowTheSelectedHue)
{
    writeHues(huesFile(2));
    showForm();
    // Row 13 falls in the second group. The strip shows all 32 colours of that hue, and the square
    // shows its colour 31.
    form_.ListBox1->setCurrentRow(13);
    QApplication::processEvents();
    const QImage strip = shot(form_.DG1->viewport());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(strip.pixel(form_.DG1->cellRect(i, 0).center()), rgb15(testHueColor(13, i))) << i;
    const QImage square = shot(form_.JvColorSquare1);
    EXPECT_EQ(square.pixel(square.rect().center()), rgb15(testHueColor(13, 31)));
}

TEST_F(HuesFormTest, StripPaintsNothingWithoutATable)
{
    // With no table, no strip cell is filled, so every cell centre shows the palette's Base
    // colour.
    showForm(); // no file
    const QImage strip = shot(form_.DG1->viewport());
    const QRgb base = form_.DG1->palette().color(QPalette::Base).rgb();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(strip.pixel(form_.DG1->cellRect(i, 0).center()), base) << i;
}

TEST_F(HuesFormTest, ListItemsShowSwatchAndNumber)
{
    writeHues(huesFile(3));
    showForm();
    form_.ListBox1->setCurrentRow(2);
    QApplication::processEvents();
    // The pixel offsets below assume the list item layout: a swatch about 25 pixels in, and text
    // starting near 54.
    const QImage img = shot(form_.ListBox1->viewport());
    for (int k : {0, 2, 5}) {
        const QRect r = form_.ListBox1->visualItemRect(form_.ListBox1->item(k));
        ASSERT_FALSE(r.isEmpty());
        // Inside the rounded swatch: the item's colour; its outline black.
        EXPECT_EQ(img.pixel(r.left() + 25, r.center().y()), rgb15(testHueColor(k, 31))) << k;
        EXPECT_EQ(img.pixel(r.left() + 25, r.top() + 1), qRgb(0, 0, 0)) << k;
        // Background: white, or the 3D light colour for the selected item.
        const QRgb back = k == 2 ? form_.ListBox1->palette().color(QPalette::Midlight).rgb() : qRgb(255, 255, 255);
        EXPECT_EQ(img.pixel(r.right() - 1, r.top()), back) << k;
        // The hexadecimal number beside the swatch: dark pixels there.
        bool text = false;
        // Any pixel darker than grey 100 in the text area counts as drawn number text.
        for (int x = r.left() + 54; x < r.left() + 80 && !text; ++x)
            for (int y = r.top() + 1; y < r.bottom() && !text; ++y)
                text = qGray(img.pixel(x, y)) < 100;
        EXPECT_TRUE(text) << k;
    }
}

} // namespace
