/*
 * Exercises the image, bitmap, wave and string lists and their items. It covers the exact bytes
 * each item writes, byte-for-byte read-back, header field limits, offset tables, change
 * notification, Assign, container files, form text streaming, and the global lists with their
 * references. The helpers capture an item's bytes through the shared written/readBack support,
 * build a small RIFF wave file and draw a patterned bitmap. All streams stay in memory, except in
 * ContainerFiles, which writes into a temporary directory.
 */
#include "uikit/KitBitmapList.h"
#include "uikit/KitErrors.h"
#include "uikit/KitGlobalLists.h"
#include "uikit/KitImageList.h"
#include "uikit/KitSections.h"
#include "uikit/KitStreaming.h"
#include "uikit/KitStringList.h"
#include "uikit/KitWaveList.h"

#include "KitStreamTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <memory>
#include <vector>

namespace {

using KitStreamTest::readBack;
using KitStreamTest::written;

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Captures exactly what SaveToStream writes for one item, so tests can compare items by their
// serialised bytes.
QByteArray itemBytes(TKitListItem &item)
{
    return written([&](QIODevice &s) { item.SaveToStream(s); });
}

// Builds a RIFF/WAVE file with one fmt chunk and one data chunk holding the given number of sample
// bytes.
QByteArray waveFile(int samples)
{
    QByteArray b = "RIFF";
    b += QByteArray(4, '\0');
    // 36 counts the non-sample bytes after this field: WAVE, the fmt tag with its 20-byte size and
    // body, and the data tag and size. For example, 200 samples give 236.
    qToLittleEndian<quint32>(quint32(36 + samples), b.data() + 4);
    b += "WAVE";
    b += "fmt ";
    b += hex("10000000" "0100" "0100" "44ac0000" "44ac0000" "0100" "0800");
    b += "data";
    b += QByteArray(4, '\0');
    // The data size fills the four zero bytes just appended, which are the last four of the
    // buffer.
    qToLittleEndian<quint32>(quint32(samples), b.data() + b.size() - 4);
    // Sample bytes follow i*7 wrapping through char, so neighbouring samples differ.
    for (int i = 0; i < samples; ++i)
        b += char(i * 7);
    return b;
}

// Pixels are always drawn at 24 bits, as a gradient with a blue diagonal. Only afterwards is the
// bitmap converted to the requested format.
TKitBitmap testBitmap(int w, int h, TKitPixelFormat format = TKitPixelFormat::pf24bit)
{
    TKitBitmap b(w, h, TKitPixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, qRgb((x * 40) & 255, (y * 60) & 255, x == y ? 255 : 0));
    b.setPixelFormat(format);
    return b;
}

// Records every sender passed to an OnChange handler, in order, so tests can check who notified
// and how often.
struct Listener {
    std::vector<TKitPersistent *> senders;
    TKitNotifyEvent event()
    {
        // The handler keeps a pointer to this Listener, so the Listener must outlive any call of
        // it.
        return [this](TKitPersistent *s) { senders.push_back(s); };
    }
};

TEST(KitContainers, KindsHaveTheirExtensionsAndSignatures)
{
    const char *extensions[] = {"iml", "bmp", "wav", "txt", "*", "rtf"};
    const char *signatures[] = {"KITIML30", "KITBML30", "KITWVL30", "KITSLL30", "KITGLL50", "KITRTL50"};
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        // Kinds 0 to 5 index the two parallel tables. The dotted form is the plain extension with
        // a leading '.'.
        EXPECT_EQ(ContainerFileExtension(kind, false), QLatin1String(extensions[kind]));
        EXPECT_EQ(ContainerFileExtension(kind, true), QLatin1Char('.') + QLatin1String(extensions[kind]));
        EXPECT_EQ(ContainerSignature(kind), QByteArray(signatures[kind]));
    }
    // Kinds outside 0 to 5 give an empty extension and signature instead of failing.
    for (int kind : {-1, 6, 200}) {
        EXPECT_EQ(ContainerFileExtension(kind, true), QString());
        EXPECT_EQ(ContainerSignature(kind), QByteArray());
    }
    EXPECT_EQ(TKitImageList().Kind(), ckImageList);
    EXPECT_EQ(TKitBitmapList().Kind(), ckBitmapList);
    EXPECT_EQ(TKitWaveList().Kind(), ckWaveList);
    EXPECT_EQ(TKitStringList().Kind(), ckStringList);
}

// Pins the exact bytes each item kind writes, for plain, compressed and payload-free items.
TEST(KitContainers, ItemStreamsByHand)
{
    TKitStringListItem strings;
    strings.SetDescription(QStringLiteral("Hi"));
    strings.SetIdent(7);
    strings.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    // The lines are stored one after another, each followed by CR LF.
    EXPECT_EQ(itemBytes(strings), hex("0e" "024869" "07000000" "06000000") + "a\r\nb\r\n");

    TKitStringListItem packed;
    packed.SetCompressed(true);
    packed.SetItems({QStringLiteral("ä")});
    // A compressed stream of one stored block: total 8, length 4, flag 128.
    EXPECT_EQ(itemBytes(packed), hex("09" "08000000" "04000000" "80e40d0a"));

    TKitWaveListItem silent;
    silent.SetDescription(QStringLiteral("x"));
    // An item with only a description writes no wave data.
    EXPECT_EQ(itemBytes(silent), hex("020178"));

    TKitBitmapListItem picture;
    picture.SetBitmap(testBitmap(3, 2));
    picture.SetSavePixelFormat(spf8bit);
    // A bitmap item writes one leading byte, then exactly what WriteStreamBitmap produces for its
    // save pixel format.
    EXPECT_EQ(itemBytes(picture),
              hex("48") + written([&](QIODevice &s) { WriteStreamBitmap(s, picture.Bitmap(), false, spf8bit); }));

    TKitImageListItem strip;
    strip.SetWidth(2);
    strip.SetHeight(2);
    // A strip with no images still writes a fixed block for its geometry.
    EXPECT_EQ(itemBytes(strip), hex("00" "02000000" "02000000" "04000000" "00" "00000000"));
}

// Builds every item kind twice, first plain and then compressed. Each one must read back into a
// fresh object of its own class that writes identical bytes.
TEST(KitContainers, ItemsReadBackByteForByte)
{
    std::vector<std::unique_ptr<TKitListItem>> items;
    for (bool compressed : {false, true}) {
        auto s = std::make_unique<TKitStringListItem>();
        s->SetItems({QStringLiteral("erste Zeile"), QString(), QStringLiteral("dritte Zeile mit Umlauten: äöü")});
        // 0xFFFF is the largest ident that fits in 16 bits (see HeaderFieldsAtTheirLimits).
        s->SetIdent(0xFFFF);
        items.push_back(std::move(s));

        auto w = std::make_unique<TKitWaveListItem>();
        QByteArray wave = waveFile(200);
        QBuffer source(&wave);
        source.open(QIODevice::ReadOnly);
        // The wave is loaded through its own stream reader from the generated file.
        w->Wave()->LoadFromStream(source);
        w->SetDescription(QStringLiteral("Klick"));
        items.push_back(std::move(w));

        auto b = std::make_unique<TKitBitmapListItem>();
        b->SetBitmap(testBitmap(17, 5));
        items.push_back(std::move(b));

        auto b4 = std::make_unique<TKitBitmapListItem>();
        b4->SetBitmap(testBitmap(9, 4, TKitPixelFormat::pf4bit));
        b4->SetSavePixelFormat(spf4bit);
        items.push_back(std::move(b4));

        auto i = std::make_unique<TKitImageListItem>();
        i->SetWidth(4);
        i->SetHeight(3);
        i->SetMasked(true);
        // AddImages cuts the 12-pixel-wide bitmap at the item width of 4, so the strip holds three
        // images.
        i->AddImages(testBitmap(12, 3), nullptr);
        i->SetSavePixelFormat(spfMono);
        items.push_back(std::move(i));

        // Only the five items added in this pass get the pass's compressed flag.
        for (size_t k = items.size() - 5; k < items.size(); ++k)
            items[k]->SetCompressed(compressed);
    }
    for (const std::unique_ptr<TKitListItem> &item : items) {
        SCOPED_TRACE(item->ClassName().toStdString() + (item->Compressed() ? " compressed" : ""));
        const QByteArray bytes = itemBytes(*item);
        // KitClass().Create() makes a blank object of the item's own class, so each kind is read
        // by its own loader.
        std::unique_ptr<TKitListItem> back(static_cast<TKitListItem *>(item->KitClass().Create()));
        readBack(bytes, [&](QIODevice &s) { back->LoadFromStream(s); });
        EXPECT_EQ(itemBytes(*back), bytes);
        EXPECT_EQ(back->Compressed(), item->Compressed());
        EXPECT_EQ(back->Description(), item->Description());
        EXPECT_EQ(back->Ident(), item->Ident());
        // Every item built above carries a payload, so none of them may read back as empty.
        EXPECT_FALSE(back->IsEmpty());
    }
}

TEST(KitContainers, AnItemWithoutPayloadClearsWhatItHeld)
{
    TKitWaveListItem emptyWave;
    TKitStringListItem emptyStrings;
    TKitBitmapListItem emptyBitmap;

    TKitWaveListItem wave;
    QByteArray w = waveFile(4);
    QBuffer source(&w);
    source.open(QIODevice::ReadOnly);
    wave.Wave()->LoadFromStream(source);
    TKitStringListItem strings;
    strings.SetItems({QStringLiteral("x")});
    TKitBitmapListItem bitmap;
    bitmap.SetBitmap(testBitmap(2, 2));

    const std::pair<TKitListItem *, TKitListItem *> pairs[] = {
        {&emptyWave, &wave}, {&emptyStrings, &strings}, {&emptyBitmap, &bitmap}};
    for (const auto &[empty, full] : pairs) {
        SCOPED_TRACE(full->ClassName().toStdString());
        const QByteArray bytes = itemBytes(*empty);
        // All three empty kinds serialise to the same single zero byte.
        EXPECT_EQ(bytes, hex("00"));
        // full is captured by copy under a new name because C++17 lambdas cannot capture
        // structured bindings.
        readBack(bytes, [&, item = full](QIODevice &s) { item->LoadFromStream(s); });
        EXPECT_TRUE(full->IsEmpty());
    }
}

TEST(KitContainers, HeaderFieldsAtTheirLimits)
{
    TKitStringListItem item;
    item.SetDescription(QString(300, QLatin1Char('d')));
    item.SetIdent(9);
    // A description longer than a short string holds is cut to 255 bytes.
    TKitStringListItem back;
    // Only the read-back value is checked, so the cut may happen on either side of the round trip.
    readBack(itemBytes(item), [&](QIODevice &s) { back.LoadFromStream(s); });
    EXPECT_EQ(back.Description(), QString(255, QLatin1Char('d')));

    // An ident beyond 16 bits keeps its low 16 bits; absent fields are reset.
    readBack(hex("04" "45230100"), [&](QIODevice &s) { back.LoadFromStream(s); });
    EXPECT_EQ(back.Ident(), 0x2345);
    EXPECT_EQ(back.Description(), QString());
    // A header with no fields resets the ident to 0, so a read never keeps the previous value.
    readBack(hex("00"), [&](QIODevice &s) { back.LoadFromStream(s); });
    EXPECT_EQ(back.Ident(), 0);
}

TEST(KitContainers, ContainerStreamsWithAndWithoutOffsets)
{
    TKitStringList list;
    for (int i = 0; i < 3; ++i) {
        TKitStringListItem *item = list.StringItem(list.Add());
        item->SetDescription(QStringLiteral("item %1").arg(i));
        item->SetItems(QStringList(i, QStringLiteral("line")));
        item->SetCompressed(i == 2);
    }
    QByteArray items;
    for (int i = 0; i < 3; ++i)
        items += itemBytes(*list.Item(i));

    // Without offsets, the stream is a 32-bit little-endian count followed by the items.
    EXPECT_EQ(written([&](QIODevice &s) { list.WriteItems(s, false); }), hex("03000000") + items);

    // Written after 5 bytes of something else: the offsets are absolute.
    const QByteArray withOffsets = written([&](QIODevice &s) {
        s.write("PRE..");
        list.WriteItems(s, true);
    });
    // The layout is 5 prefix bytes, 4 count bytes and 12 bytes for three 32-bit offsets, then the
    // items.
    ASSERT_EQ(withOffsets.size(), 5 + 4 + 12 + items.size());
    const char *table = withOffsets.constData() + 9;
    // Offsets count from the start of the stream, not from where WriteItems began.
    const qint32 first = 5 + 4 + 12;
    EXPECT_EQ(qFromLittleEndian<qint32>(table), first);
    EXPECT_EQ(qFromLittleEndian<qint32>(table + 4), first + itemBytes(*list.Item(0)).size());
    EXPECT_EQ(qFromLittleEndian<qint32>(table + 8),
              first + itemBytes(*list.Item(0)).size() + itemBytes(*list.Item(1)).size());
    EXPECT_EQ(withOffsets.mid(first), items);

    for (bool offsets : {false, true}) {
        SCOPED_TRACE(offsets);
        const QByteArray bytes = written([&](QIODevice &s) { list.WriteItems(s, offsets); });
        TKitStringList back;
        back.Add();  // replaced by the read
        readBack(bytes, [&](QIODevice &s) { back.ReadItems(s, offsets); });
        ASSERT_EQ(back.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back.StringItem(i)->Description(), QStringLiteral("item %1").arg(i));
        // Writing what was read must reproduce the original bytes in both layouts.
        EXPECT_EQ(written([&](QIODevice &s) { back.WriteItems(s, offsets); }), bytes);
    }

    TKitStringList empty;
    // An empty list writes only the zero count, with no table even when offsets are requested.
    EXPECT_EQ(written([&](QIODevice &s) { empty.WriteItems(s, true); }), hex("00000000"));
}

TEST(KitContainers, ReadingNotifiesOnceAndKeepsWhatWasReadBeforeAnError)
{
    TKitWaveList list;
    list.Add();
    Listener l;
    list.OnChange = l.event();

    TKitWaveListItem good;
    good.SetDescription(QStringLiteral("good"));
    good.SetIdent(3);
    const QByteArray two = hex("02000000") + itemBytes(good) + itemBytes(good);
    // The read replaces the one existing item and fires OnChange exactly once for the whole read,
    // with the list as sender.
    readBack(two, [&](QIODevice &s) { list.ReadItems(s, false); });
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(l.senders, std::vector<TKitPersistent *>{&list});

    // The second item's wave section ends early.
    l.senders.clear();
    // The count claims three items, but only one good item precedes a wave section that ends
    // early.
    QByteArray broken = hex("03000000") + itemBytes(good) + hex("08" "10000000") + "RIFF....";
    QBuffer stream(&broken);
    stream.open(QIODevice::ReadOnly);
    EXPECT_THROW(list.ReadItems(stream, false), EKitReadError);
    // The item read before the error stays, and the failed and unread ones are not added.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.WaveItem(0)->Ident(), 3);
    // A failed read still notifies once.
    EXPECT_EQ(l.senders, std::vector<TKitPersistent *>{&list});

    // A negative count is damage, not an empty list.
    QByteArray negative = hex("ffffffff");
    QBuffer n(&negative);
    n.open(QIODevice::ReadOnly);
    // The negative count throws, and the list ends empty, dropping the item it held.
    EXPECT_THROW(list.ReadItems(n, true), EKitReadError);
    EXPECT_EQ(list.Count(), 0);
}

TEST(KitContainers, ItemChangesReachTheContainer)
{
    TKitStringList list;
    Listener containerListener;
    Listener itemListener;
    TKitChangeLink link;
    int linkCalls = 0;
    link.OnChange = [&](TKitPersistent *) { ++linkCalls; };
    // The link counts only changes of the list itself.
    list.RegisterChangeLink(&link);

    TKitStringListItem *item = list.StringItem(list.Add());
    EXPECT_EQ(linkCalls, 1);  // Add is a change of the list
    list.OnChange = containerListener.event();
    // After this, an item change reaches both the item's handler and the list's handler, each with
    // the item as sender, while the link stays silent.
    item->OnChange = itemListener.event();

    item->SetItems({QStringLiteral("x")});
    item->SetItems({QStringLiteral("x")});  // unchanged: nothing
    EXPECT_EQ(itemListener.senders, std::vector<TKitPersistent *>{item});
    EXPECT_EQ(containerListener.senders, std::vector<TKitPersistent *>{item});
    EXPECT_EQ(linkCalls, 1);

    // An item freed elsewhere leaves the list.
    delete item;
    // Destroying the item removes it from its list, so no stale entry remains.
    EXPECT_EQ(list.Count(), 0);

    // An item added to a second list moves there.
    TKitStringList other;
    const int at = list.Add();
    TKitListItem *moved = list.Item(at);
    // Adding an item that belongs to another list detaches it from that list first.
    EXPECT_EQ(other.Add(moved), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(moved->Container(), &other);
    // Adding an item already in this list returns its index without duplicating it.
    EXPECT_EQ(other.Add(moved), 0);
    EXPECT_EQ(other.Count(), 1);
}

TEST(KitContainers, AssignCopiesAListOfTheSameClass)
{
    TKitImageList source;
    source.SetDefaultCompressed(true);
    source.SetDefaultPixelFormat(spf8bit);
    for (int i = 0; i < 2; ++i) {
        TKitImageListItem *item = source.ImageItem(source.Add());
        item->SetWidth(3);
        item->SetHeight(2);
        item->SetMasked(i == 1);
        item->SetDescription(QStringLiteral("strip %1").arg(i));
        item->SetIdent(quint16(40 + i));
        item->SetCompressed(i == 0);
        item->SetSavePixelFormat(spf4bit);
        item->AddImages(testBitmap(3 * (i + 1), 2));
    }
    TKitImageList copy;
    // The three blank items must be replaced, not kept alongside the copied ones.
    copy.Add();
    copy.Add();
    copy.Add();
    Listener l;
    copy.OnChange = l.event();
    // Assign copies the defaults and every item, and fires a single change for the whole copy.
    copy.Assign(&source);
    EXPECT_EQ(l.senders.size(), 1u);
    EXPECT_TRUE(copy.DefaultCompressed());
    EXPECT_EQ(copy.DefaultPixelFormat(), spf8bit);
    ASSERT_EQ(copy.Count(), 2);
    // Comparing the serialised lists covers each item's geometry, mask, description, ident,
    // compression and pixel format.
    EXPECT_EQ(written([&](QIODevice &s) { copy.WriteItems(s, true); }),
              written([&](QIODevice &s) { source.WriteItems(s, true); }));
    // The second strip's 6-pixel-wide bitmap, cut at width 3, gives two images.
    EXPECT_EQ(copy.ImageItem(1)->ImageCount(), 2);

    TKitBitmapList bitmaps;
    // Assigning between different list classes throws a conversion error.
    EXPECT_THROW(bitmaps.Assign(&source), EKitConvertError);
}

TEST(KitContainers, ContainerFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("klang.wav"));
    TKitStringList list;
    for (int i = 0; i < 3; ++i)
        list.StringItem(list.Add())->SetItems({QStringLiteral("Eintrag %1").arg(i)});
    // The file starts with the signature prefixed by its length byte, then the count and an offset
    // table.
    SaveContainerFile(path, list);

    qint32 count = -1;
    QList<qint32> offsets;
    EXPECT_EQ(ReadContainerFileHeader(path, count, &offsets), ckStringList);
    EXPECT_EQ(count, 3);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_EQ(file.left(9), QByteArray("\x08KITSLL30"));
    ASSERT_EQ(offsets.size(), 3);
    // 9 signature bytes, 4 count bytes and 12 table bytes put the first item at 25.
    EXPECT_EQ(offsets[0], 9 + 4 + 12);
    // Offsets are file positions, so reading from the second offset yields the last two items in
    // order.
    EXPECT_EQ(file.mid(offsets[1]), itemBytes(*list.Item(1)) + itemBytes(*list.Item(2)));

    TKitStringListItem item;
    // With no offsets given, the header is read and its kind must match. Index 2 is the last item.
    EXPECT_TRUE(LoadItemFromContainerFile(path, ckStringList, nullptr, &item, 2));
    EXPECT_EQ(item.Items(), QStringList{QStringLiteral("Eintrag 2")});
    EXPECT_TRUE(LoadItemFromContainerFile(path, ckImageList, &offsets, &item, 1));  // offsets given: no check
    EXPECT_EQ(item.Items(), QStringList{QStringLiteral("Eintrag 1")});
    // Index 3 is past the end, which gives false rather than an exception.
    EXPECT_FALSE(LoadItemFromContainerFile(path, ckStringList, nullptr, &item, 3));

    try {
        // A wrong kind throws EKitFileError naming the path. The item keeps what the previous
        // successful load put in it.
        LoadItemFromContainerFile(path, ckWaveList, nullptr, &item, 0);
        ADD_FAILURE() << "no exception";
    } catch (const EKitFileError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Datei %s kann nicht geöffnet werden: ") + path);
    }
    EXPECT_EQ(item.Items(), QStringList{QStringLiteral("Eintrag 1")});

    const QString other = dir.filePath(QStringLiteral("other"));
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("\x08KITXXX30\x05\x00\x00\x00", 13);
    o.close();
    count = -1;
    // An unknown signature yields ckUnknown and sets the count to 0.
    EXPECT_EQ(ReadContainerFileHeader(other, count, &offsets), ckUnknown);
    EXPECT_EQ(count, 0);
    // A missing file throws instead of returning ckUnknown.
    EXPECT_THROW(ReadContainerFileHeader(dir.filePath(QStringLiteral("none")), count, nullptr), EKitFileError);
}

TEST(KitContainers, ListsTravelInsideAForm)
{
    TKitImageList list;
    list.SetName(QStringLiteral("Bilder"));
    list.SetDefaultCompressed(true);
    TKitImageListItem *item = list.ImageItem(list.Add());
    item->SetWidth(2);
    item->SetHeight(2);
    item->SetAllocBy(8);
    item->SetDescription(QStringLiteral("Pfeile"));
    item->AddImages(testBitmap(4, 2));

    const QString text = KitWriteComponentText(&list);
    // Form text uses CR LF line ends and two spaces per nesting level. Here the item properties
    // appear in alphabetical order, before the binary Internal block.
    EXPECT_TRUE(text.contains(QStringLiteral("  DefaultCompressed = True\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  object TKitImageListItem\r\n    AllocBy = 8\r\n"
                                             "    Description = 'Pfeile'\r\n    Height = 2\r\n"
                                             "    Width = 2\r\n    Internal = {")))
        << text.toStdString();

    std::unique_ptr<TKitComponent> back(KitCreateComponentFromText(text));
    auto *read = dynamic_cast<TKitImageList *>(back.get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(written([&](QIODevice &s) { read->WriteItems(s, false); }),
              written([&](QIODevice &s) { list.WriteItems(s, false); }));
    // Writing the read component yields the same text, so the text form round-trips exactly.
    EXPECT_EQ(KitWriteComponentText(read), text);

    // Bitmap items keep description and ident inside "Internal" only.
    TKitBitmapList bitmaps;
    TKitBitmapListItem *b = bitmaps.BitmapItem(bitmaps.Add());
    b->SetDescription(QStringLiteral("Logo"));
    b->SetIdent(5);
    b->SetBitmap(testBitmap(2, 1));
    const QString bitmapText = KitWriteComponentText(&bitmaps);
    EXPECT_FALSE(bitmapText.contains(QStringLiteral("Logo")));
    std::unique_ptr<TKitComponent> bitmapsBack(KitCreateComponentFromText(bitmapText));
    auto *readBitmaps = dynamic_cast<TKitBitmapList *>(bitmapsBack.get());
    ASSERT_NE(readBitmaps, nullptr);
    EXPECT_EQ(readBitmaps->BitmapItem(0)->Description(), QStringLiteral("Logo"));
    EXPECT_EQ(readBitmaps->BitmapItem(0)->Ident(), 5);
    // Equal bitmaps after the round trip show that the Internal block carries the pixels as well.
    EXPECT_EQ(readBitmaps->BitmapItem(0)->Bitmap(), b->Bitmap());

    // Wave and string items write Description and Ident as properties.
    TKitWaveList waves;
    TKitWaveListItem *w = waves.WaveItem(waves.Add());
    w->SetDescription(QStringLiteral("Ton"));
    w->SetIdent(2);
    EXPECT_TRUE(KitWriteComponentText(&waves).contains(
        QStringLiteral("    Description = 'Ton'\r\n    Ident = 2\r\n    Internal = {")));
}

TEST(KitContainers, TheGlobalListsAndTheirReferences)
{
    TKitContainer *global = KitGlobalContainer();
    ASSERT_NE(global, nullptr);
    // The global container is created once and then returned on every call.
    EXPECT_EQ(KitGlobalContainer(), global);
    // A global list's reference text is its kind's signature.
    EXPECT_EQ(KitListReference(global->BitmapList()), QStringLiteral("KITBML30"));
    EXPECT_EQ(KitListReference(global->ImageList()), QStringLiteral("KITIML30"));
    EXPECT_EQ(KitListFromReference(QStringLiteral("KITBML30")), global->BitmapList());
    EXPECT_EQ(KitListFromReference(QStringLiteral("KITIML30")), global->ImageList());
    TKitImageList own;
    EXPECT_TRUE(KitIsGlobalList(global->ImageList()));
    EXPECT_FALSE(KitIsGlobalList(&own));
    EXPECT_FALSE(KitIsGlobalList(nullptr));
    EXPECT_EQ(KitListReference(&own), QString());
    // Lookup is case-sensitive and knows only the bitmap and image signatures. Anything else, the
    // empty string included, gives null.
    for (const char *other : {"", "KITWVL30", "kitbml30", "Bilder"})
        EXPECT_EQ(KitListFromReference(QLatin1String(other)), nullptr) << other;
}

// An object that stores its list link the way controls do.
class TTestListUser : public TKitObject
{
    KIT_CLASS(TTestListUser, TKitObject)
public:
    TKitCustomImageList *list = nullptr;
    void DefineProperties(TKitFiler &F) override
    {
        // The first argument supplies the current list for writing, and the callback stores
        // whatever list the reader resolved.
        KitDefineListReference(F, QStringLiteral("Internal"), list, [this](TKitCustomImageList *l) { list = l; });
    }
};
KIT_IMPLEMENT_CLASS(TTestListUser)

TEST(KitContainers, AListReferenceIsStoredOnlyForTheGlobalLists)
{
    TTestListUser user;
    user.list = KitGlobalContainer()->ImageList();
    // A global list is written as one Internal property holding its reference text.
    const std::vector<TKitStreamProperty> props = KitWriteProperties(&user);
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].Name, QStringLiteral("Internal"));
    EXPECT_EQ(props[0].Value.Text, QStringLiteral("KITIML30"));

    TTestListUser back;
    KitReadProperties(&back, props);
    EXPECT_EQ(back.list, KitGlobalContainer()->ImageList());
    // An unknown reference reads as null, clearing the link held before.
    KitReadProperties(&back, {{QStringLiteral("Internal"), TKitStreamValue::FromString(QStringLiteral("X"))}});
    EXPECT_EQ(back.list, nullptr);

    TKitImageList own;
    user.list = &own;
    // A list that is not global writes no property at all, so the link is not stored.
    EXPECT_TRUE(KitWriteProperties(&user).empty());
}

TEST(KitContainers, TheContainerHearsEachOfItsLists)
{
    auto container = std::make_unique<TKitContainer>();
    Listener l;
    container->OnChange = l.event();
    container->BitmapList()->Add();
    container->ImageList()->Add();
    container->WaveList()->Add();
    container->StringList()->Add();
    // Add on each of the four lists reaches the container's OnChange once, with the container as
    // sender.
    EXPECT_EQ(l.senders, std::vector<TKitPersistent *>(4, container.get()));
    EXPECT_EQ(container->WaveList()->Owner(), container.get());
    container.reset();  // frees the lists and their items
}

} // namespace
