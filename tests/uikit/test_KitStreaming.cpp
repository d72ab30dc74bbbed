/*
 * Tests the kit's form streaming: writing a component to form text, reading the text back into
 * components, parsing text into a value tree, printing that tree, the error messages for bad
 * input, the nesting limit, and exact float round trips. The test types cover each kind of
 * property. TTestCaption is a settings object with one extra list property. TTestPanels holds
 * TTestPanelItem entries and counts its Update calls. TTestPanel logs its setter calls with the
 * loading and reading state, which shows the order in which a read delivers values. fill builds
 * the panel whose expected text is FullForm.
 */
#include "uikit/KitCollection.h"
#include "uikit/KitComponent.h"
#include "uikit/KitDateTime.h"
#include "uikit/KitErrors.h"
#include "uikit/KitStreaming.h"

#include <QIODevice>
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <memory>
#include <vector>

namespace {

// KindNames and SideNames give the text for each value by position. Kind tkRaised (2) is written
// as KindNames[2], and Sides bit 0 is fsLeft while bit 3 is fsBottom. So Sides 0x09 prints as
// [fsLeft, fsBottom] in FullForm.
enum TTestKind : quint8 { tkNone, tkSunken, tkRaised };
enum TTestSide : quint8 { fsLeft, fsTop, fsRight, fsBottom };
const QStringList KindNames = {"tkNone", "tkSunken", "tkRaised"};
const QStringList SideNames = {"fsLeft", "fsTop", "fsRight", "fsBottom"};

// A settings object with the kinds of values the kit's settings objects
// store, and a colour list stored as an extra property.
class TTestCaption : public TKitObject
{
    KIT_CLASS(TTestCaption, TKitObject)
public:
    static void DeclareProperties(TKitClassBuilder<TTestCaption> &c)
    {
        // A property whose value equals its Default is not written. This is why Depth never
        // appears in FullForm. These defaults must match the field initialisers below, or a fresh
        // object would write that property.
        c.Enum("Kind", &TTestCaption::Kind, &TTestCaption::SetKind, KindNames).Default(tkNone);
        c.Integer("Depth", &TTestCaption::Depth, &TTestCaption::SetDepth).Default(1);
        c.Color("LightColor", &TTestCaption::LightColor, &TTestCaption::SetLightColor).Default(clBtnHighlight);
        // 0x0F has all four side bits set, so by default every side is on.
        c.Set("Sides", &TTestCaption::Sides, &TTestCaption::SetSides, SideNames).Default(0x0F);
    }

    TTestKind Kind() const { return kind_; }
    void SetKind(TTestKind v) { SetAndChange(kind_, v); }
    int Depth() const { return depth_; }
    void SetDepth(int v) { SetAndChange(depth_, v); }
    TKitColor LightColor() const { return light_; }
    void SetLightColor(TKitColor v) { SetAndChange(light_, v); }
    quint8 Sides() const { return sides_; }
    void SetSides(quint8 v) { SetAndChange(sides_, v); }

    // ColorList has no declared property, so it reaches the stream only through DefineProperties
    // below. There it is written as a parenthesised list, as in "Font3D.ColorList = (255 65280)".
    std::vector<qint64> ColorList;

    // The final argument, !ColorList.empty(), decides whether the property is written, so an empty
    // list is left out of the form. The reader reads integers until EndOfList and brackets the
    // whole list in one BeginUpdate/EndUpdate pair.
    void DefineProperties(TKitFiler &Filer) override
    {
        // Calling the base first keeps any properties the base class defines.
        TKitObject::DefineProperties(Filer);
        Filer.DefineProperty(
            QStringLiteral("ColorList"),
            [this](TKitReader &r) {
                BeginUpdate();
                r.ReadListBegin();
                while (!r.EndOfList())
                    ColorList.push_back(r.ReadInteger());
                r.ReadListEnd();
                EndUpdate(true);
            },
            [this](TKitWriter &w) {
                w.WriteListBegin();
                for (qint64 c : ColorList)
                    w.WriteInteger(c);
                w.WriteListEnd();
            },
            !ColorList.empty());
    }

private:
    TTestKind kind_ = tkNone;
    int depth_ = 1;
    TKitColor light_ = clBtnHighlight;
    quint8 sides_ = 0x0F;
};
KIT_IMPLEMENT_CLASS(TTestCaption)

class TTestPanelItem : public TKitCollectionItem
{
    KIT_CLASS(TTestPanelItem, TKitCollectionItem)
public:
    // font3D_ is embedded in the item, and its OnChange is routed to Changed(false). A change to
    // the nested caption is therefore reported as a change of this item.
    TTestPanelItem() { font3D_.OnChange = [this](TKitPersistent *) { Changed(false); }; }
    static void DeclareProperties(TKitClassBuilder<TTestPanelItem> &c)
    {
        c.String("Text", &TTestPanelItem::Text, &TTestPanelItem::SetText);
        c.Integer("Size", &TTestPanelItem::Size, &TTestPanelItem::SetSize).Default(50);
        // An object property exposes a nested object whose own properties are written with a
        // dotted prefix, as "Font3D.Kind = tkSunken" in the second item. The const_cast is needed
        // because the getter receives a const item, while reading must assign into the returned
        // object.
        c.Object("Font3D", [](const TTestPanelItem *i) { return const_cast<TTestCaption *>(&i->font3D_); });
    }
    QString Text() const { return text_; }
    void SetText(const QString &v) { text_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    TTestCaption &Font3D() { return font3D_; }
    int BarPanelId = 0;

    // BarPanelId is defined with stored set to true, so every item writes it even when it is 0.
    // The first item's "BarPanelId = 0" in FullForm shows this.
    void DefineProperties(TKitFiler &Filer) override
    {
        Filer.DefineProperty(
            QStringLiteral("BarPanelId"), [this](TKitReader &r) { BarPanelId = int(r.ReadInteger()); },
            [this](TKitWriter &w) { w.WriteInteger(BarPanelId); }, true);
    }

private:
    QString text_;
    int size_ = 50;
    TTestCaption font3D_;
};
KIT_IMPLEMENT_CLASS(TTestPanelItem)

class TTestPanels : public TKitCollection
{
    KIT_CLASS(TTestPanels, TKitCollection)
public:
    // The collection is given the item class, so each "item ... end" block read from text creates
    // a TTestPanelItem.
    explicit TTestPanels(TKitPersistent *owner) : TKitCollection(owner, TTestPanelItem::StaticKitClass()) {}
    TTestPanelItem *Item(int i) const { return static_cast<TTestPanelItem *>(Items(i)); }
    // updates counts Update calls. ReadingACollectionReplacesItsItemsInOneUpdate resets it, then
    // expects exactly 1 after a read.
    int updates = 0;

protected:
    void Update(TKitCollectionItem *) override { ++updates; }
};
KIT_IMPLEMENT_CLASS(TTestPanels)

// A component with one property of every kind, a child list and a log of
// how its values arrive.
class TTestPanel : public TKitCustomComponent
{
    KIT_CLASS(TTestPanel, TKitCustomComponent)
public:
    // panels_ is constructed with this panel as its owner.
    explicit TTestPanel(QObject *owner = nullptr) : TKitCustomComponent(owner), panels_(this) {}

    static void DeclareProperties(TKitClassBuilder<TTestPanel> &c)
    {
        using T = TTestPanel;
        c.String("Caption", &T::Caption, &T::SetCaption);
        c.Boolean("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
        c.Integer("Count", &T::Count, &T::SetCount).Default(0);
        // Stored(&RatioStored) decides whether Ratio is written, instead of comparing the value
        // exactly with 0.6f.
        c.Float("Ratio", &T::Ratio, &T::SetRatio).Default(0.6f).Stored(&T::RatioStored);
        // Scale has no Default, yet a zero Scale is still left out: DefaultsAreNotWritten expects
        // nothing but the header for a fresh panel.
        c.Float("Scale", &T::Scale, &T::SetScale);
        c.Color("Color", &T::Color, &T::SetColor).Default(clBtnFace);
        c.Object("Font3D", [](const T *p) { return const_cast<TTestCaption *>(&p->font3D_); });
        c.Object("Stamp", [](const T *p) { return const_cast<TKitDateTime *>(&p->stamp_); });
        c.Object("Panels", [](const T *p) { return const_cast<TTestPanels *>(&p->panels_); });
        // A reference is written as the target's name ("Buddy = Child1"). When read, it is
        // resolved only after the whole form is read. That is why the log shows both Buddy setters
        // with "loading" but not "reading", after every Caption.
        c.Reference("Buddy", &T::Buddy, &T::SetBuddy);
    }

    QString Caption() const { return caption_; }
    // Only Caption, Enabled, Count and Buddy call note before storing, so only these four appear
    // in the log.
    void SetCaption(const QString &v)
    {
        note(QStringLiteral("Caption"));
        caption_ = v;
    }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v)
    {
        note(QStringLiteral("Enabled"));
        enabled_ = v;
    }
    qint32 Count() const { return count_; }
    void SetCount(qint32 v)
    {
        note(QStringLiteral("Count"));
        count_ = v;
    }
    float Ratio() const { return ratio_; }
    void SetRatio(float v) { ratio_ = v; }
    // Worked example: 0.6f is 0.60000002384..., which gives 600000.0238 millionths. That lies
    // inside [599999.5, 600000.5), so Ratio is not stored. 0.25f gives 250000, so it is stored, as
    // "Ratio = 0.25" in FullForm shows. The product is taken in double, so even a single's largest
    // value times 1e6 stays finite.
    bool RatioStored() const
    {
        // Not 0.6 at six decimals (a single's largest values included).
        const double millionths = double(ratio_) * 1e6;
        return !(millionths >= 599999.5 && millionths < 600000.5);
    }
    double Scale() const { return scale_; }
    void SetScale(double v) { scale_ = v; }
    TKitColor Color() const { return color_; }
    void SetColor(TKitColor v) { color_ = v; }
    TTestPanel *Buddy() const { return buddy_; }
    void SetBuddy(TTestPanel *v)
    {
        note(QStringLiteral("Buddy"));
        buddy_ = v;
    }
    TTestCaption &Font3D() { return font3D_; }
    TKitDateTime &Stamp() { return stamp_; }
    TTestPanels &Panels() { return panels_; }

    // Data is streamed as a hex block ("Data = { 000102FF}") through DefineBinaryProperty. The
    // last argument leaves it out when empty.
    QByteArray Data;
    // log is not owned: it points at a vector in the test, and null turns logging off. A panel
    // read as a child takes its parent's pointer in SetParentComponent.
    std::vector<QString> *log = nullptr;

    void DefineProperties(TKitFiler &Filer) override
    {
        TKitCustomComponent::DefineProperties(Filer);
        Filer.DefineBinaryProperty(
            QStringLiteral("Data"), [this](QIODevice &in) { Data = in.readAll(); },
            [this](QIODevice &out) { out.write(Data); }, !Data.isEmpty());
    }

    // The log entry comes after the base Loaded. The round-trip test expects "Panel1 Loaded"
    // before "Child1 Loaded", after every value and reference.
    void Loaded() override
    {
        TKitCustomComponent::Loaded();
        if (log)
            log->push_back(Name() + QStringLiteral(" Loaded"));
    }

    // A parent that is not a TTestPanel leaves log unchanged. In the round trip, Child1's log is
    // taken from Panel1 before its Caption is read, which is how "Child1 Caption loading reading"
    // reaches the test's vector.
    void SetParentComponent(TKitComponent *Parent) override
    {
        // Children read from a form take their parent's log.
        if (auto *p = dynamic_cast<TTestPanel *>(Parent))
            log = p->log;
    }

private:
    // Builds "<Name> <what>" and adds " loading" and/or " reading". For example, a streamed
    // Caption gives "Panel1 Caption loading reading", a resolved reference gives "Panel1 Buddy
    // loading", and a direct call gives "Panel1 Caption". With log null, as in fill, nothing is
    // recorded.
    void note(const QString &what)
    {
        if (!log)
            return;
        QString state;
        if (IsLoading())
            state += QStringLiteral(" loading");
        if (IsReading())
            state += QStringLiteral(" reading");
        log->push_back(Name() + QLatin1Char(' ') + what + state);
    }

    QString caption_;
    bool enabled_ = true;
    qint32 count_ = 0;
    float ratio_ = 0.6f;
    double scale_ = 0;
    TKitColor color_ = clBtnFace;
    TTestCaption font3D_;
    TKitDateTime stamp_;
    TTestPanels panels_;
    TTestPanel *buddy_ = nullptr;
};
KIT_IMPLEMENT_CLASS(TTestPanel)

// A controller whose property writer signals a change.
class TTestController : public TKitBaseController
{
    KIT_CLASS(TTestController, TKitBaseController)
public:
    using TKitBaseController::TKitBaseController;
    static void DeclareProperties(TKitClassBuilder<TTestController> &c)
    {
        c.Integer("Level", &TTestController::Level, &TTestController::SetLevel).Default(0);
    }
    int Level() const { return level_; }
    // The early return on an unchanged value means Change fires only on a real change.
    // ControllersStayQuietWhileLoading expects no notification while Level is read from text, and
    // exactly one for SetLevel(4).
    void SetLevel(int v)
    {
        if (v == level_)
            return;
        level_ = v;
        Change();
    }

private:
    int level_ = 0;
};
KIT_IMPLEMENT_CLASS(TTestController)

class KitStreaming : public ::testing::Test
{
protected:
    // Registration lets KitReadComponentText and KitCreateComponentFromText find "TTestPanel" and
    // "TTestController" by the class name in "object X: TName". It runs once for the whole suite.
    static void SetUpTestSuite()
    {
        KitRegisterClass(TTestPanel::StaticKitClass());
        KitRegisterClass(TTestController::StaticKitClass());
    }
    // The writer ends lines with "\r\n". lf turns them into "\n" so the output can be compared
    // with raw literals such as FullForm.
    static QString lf(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
};

// Expected text of fill(p). Declared properties come in declaration order, then the defined ones
// (ColorList after the Font3D parts, BarPanelId last in each item, Data after Buddy), then child
// objects. Stamp writes Day, Month, Year, Hour although fill sets Year first. The quote in the
// caption is doubled, the non-ASCII letter appears as #228, and Color 197121 is 1 + 2*256 +
// 3*65536 from KitRGB(1, 2, 3).
const char *const FullForm = R"(object Panel1: TTestPanel
  Caption = 'Ver'#228'ndert: ''ok'''
  Enabled = False
  Count = -13
  Ratio = 0.25
  Scale = 1.5
  Color = 197121
  Font3D.Kind = tkRaised
  Font3D.LightColor = clRed
  Font3D.Sides = [fsLeft, fsBottom]
  Font3D.ColorList = (
    255
    65280)
  Stamp.Day = 24
  Stamp.Month = 12
  Stamp.Year = 2001
  Stamp.Hour = 18
  Panels = <
    item
      Text = 'Zeile:0, Spalte:0'
      Size = 150
      BarPanelId = 0
    end
    item
      Font3D.Kind = tkSunken
      BarPanelId = 7
    end>
  Buddy = Child1
  Data = {
    000102FF}
  object Child1: TTestPanel
    Caption = 'inner'
    Buddy = Panel1
  end
end
)";

// Gives every property except Depth a non-default value, so FullForm lists them all. The child is
// created with p as owner, which makes it one of p's components and writes it as a nested object.
// Both Buddy links are set only once both panels exist.
void fill(TTestPanel &p)
{
    p.SetName(QStringLiteral("Panel1"));
    p.SetCaption(QStringLiteral("Verändert: 'ok'"));
    p.SetEnabled(false);
    p.SetCount(-13);
    p.SetRatio(0.25f);
    p.SetScale(1.5);
    p.SetColor(KitRGB(1, 2, 3));
    p.Font3D().SetKind(tkRaised);
    p.Font3D().SetLightColor(clRed);
    p.Font3D().SetSides(0x09);
    p.Font3D().ColorList = {255, 65280};
    p.Stamp().SetYear(2001);
    p.Stamp().SetMonth(12);
    p.Stamp().SetDay(24);
    p.Stamp().SetHour(18);
    auto *first = static_cast<TTestPanelItem *>(p.Panels().Add());
    first->SetText(QStringLiteral("Zeile:0, Spalte:0"));
    first->SetSize(150);
    auto *second = static_cast<TTestPanelItem *>(p.Panels().Add());
    second->Font3D().SetKind(tkSunken);
    second->BarPanelId = 7;
    p.Data = QByteArray::fromHex("000102ff");
    auto *child = new TTestPanel(&p);
    child->SetName(QStringLiteral("Child1"));
    child->SetCaption(QStringLiteral("inner"));
    child->SetBuddy(&p);
    p.SetBuddy(child);
}

// Only the name differs from a fresh panel, so nothing but the header and "end" is written.
TEST_F(KitStreaming, DefaultsAreNotWritten)
{
    TTestPanel p;
    p.SetName(QStringLiteral("Panel1"));
    EXPECT_EQ(KitWriteComponentText(&p), QStringLiteral("object Panel1: TTestPanel\r\nend\r\n"));
}

TEST_F(KitStreaming, WritesEveryKindOfValueInStreamingOrder)
{
    TTestPanel p;
    fill(p);
    EXPECT_EQ(lf(KitWriteComponentText(&p)).toStdString(), std::string(FullForm));
}

// The log is attached before reading so every setter call made by the read is recorded. The child
// is not made here: the read creates it.
TEST_F(KitStreaming, RoundTripThroughTheTextForm)
{
    TTestPanel p;
    std::vector<QString> log;
    p.log = &log;
    KitReadComponentText(QString::fromUtf8(FullForm), &p);

    EXPECT_EQ(p.Name(), QStringLiteral("Panel1"));
    EXPECT_EQ(p.Caption(), QStringLiteral("Verändert: 'ok'"));
    EXPECT_FALSE(p.Enabled());
    EXPECT_EQ(p.Count(), -13);
    EXPECT_FLOAT_EQ(p.Ratio(), 0.25f);
    EXPECT_DOUBLE_EQ(p.Scale(), 1.5);
    EXPECT_EQ(p.Color(), KitRGB(1, 2, 3));
    EXPECT_EQ(p.Font3D().Kind(), tkRaised);
    EXPECT_EQ(p.Font3D().Depth(), 1);
    EXPECT_EQ(p.Font3D().LightColor(), clRed);
    EXPECT_EQ(p.Font3D().Sides(), 0x09);
    EXPECT_EQ(p.Font3D().ColorList, (std::vector<qint64>{255, 65280}));
    EXPECT_EQ(p.Stamp().Day(), 24);
    EXPECT_EQ(p.Stamp().Year(), 2001);
    EXPECT_EQ(p.Stamp().Hour(), 18);
    ASSERT_EQ(p.Panels().Count(), 2);
    EXPECT_EQ(p.Panels().Item(0)->Text(), QStringLiteral("Zeile:0, Spalte:0"));
    EXPECT_EQ(p.Panels().Item(0)->Size(), 150);
    EXPECT_EQ(p.Panels().Item(1)->Size(), 50);
    EXPECT_EQ(p.Panels().Item(1)->Font3D().Kind(), tkSunken);
    EXPECT_EQ(p.Panels().Item(1)->BarPanelId, 7);
    EXPECT_EQ(p.Data, QByteArray::fromHex("000102ff"));
    // The child made by the read is owned by p, so FindComponent on p finds it by name.
    auto *child = dynamic_cast<TTestPanel *>(p.FindComponent(QStringLiteral("Child1")));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Owner(), &p);
    EXPECT_EQ(child->Caption(), QStringLiteral("inner"));
    EXPECT_EQ(p.Buddy(), child);
    EXPECT_EQ(child->Buddy(), &p);
    EXPECT_FALSE(p.IsLoading());
    EXPECT_FALSE(child->IsLoading());

    // Written again, the form is the same text.
    EXPECT_EQ(lf(KitWriteComponentText(&p)).toStdString(), std::string(FullForm));

    // Values arrive in stream order while loading; references are resolved
    // once everything is read; Loaded comes last, in reading order.
    const std::vector<QString> expected = {
        "Panel1 Caption loading reading", "Panel1 Enabled loading reading", "Panel1 Count loading reading",
        "Child1 Caption loading reading", "Panel1 Buddy loading",           "Child1 Buddy loading",
        "Panel1 Loaded",                  "Child1 Loaded",
    };
    EXPECT_EQ(log, expected);
}

// The three existing items are replaced, not added to. updates is reset after the Adds so that
// only the read's Update calls are counted, and the read makes one.
TEST_F(KitStreaming, ReadingACollectionReplacesItsItemsInOneUpdate)
{
    TTestPanel p;
    p.Panels().Add();
    p.Panels().Add();
    p.Panels().Add();
    p.Panels().updates = 0;
    // An item can be written on one line: "<item Size = 9 end>".
    KitReadComponentText(QStringLiteral("object P: TTestPanel\n Panels = <item Size = 9 end>\nend"), &p);
    ASSERT_EQ(p.Panels().Count(), 1);
    EXPECT_EQ(p.Panels().Item(0)->Size(), 9);
    EXPECT_EQ(p.Panels().updates, 1);
}

// The link counts change notifications from the controller.
TEST_F(KitStreaming, ControllersStayQuietWhileLoading)
{
    TTestController c;
    TKitChangeLink link;
    int calls = 0;
    link.OnChange = [&](TKitPersistent *) { ++calls; };
    c.RegisterChangeLink(&link);
    KitReadComponentText(QStringLiteral("object Ctl: TTestController\n  Level = 3\nend\n"), &c);
    EXPECT_EQ(c.Level(), 3);
    EXPECT_EQ(calls, 0);
    c.SetLevel(4);
    EXPECT_EQ(calls, 1);
}

// The root is created from its registered class name and returned to the caller, and the
// unique_ptr deletes it.
TEST_F(KitStreaming, CreatesTheRootByItsRegisteredClass)
{
    std::unique_ptr<TKitComponent> made(KitCreateComponentFromText(
        QStringLiteral("object Ctl: TTestController\n  Level = 2\nend\n")));
    auto *c = dynamic_cast<TTestController *>(made.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Level(), 2);
    EXPECT_EQ(c->Name(), QStringLiteral("Ctl"));
}

// Each case reads into a fresh panel and expects an EKitError with the exact message. Afterwards
// loading must be over and no child may remain. In the TNoSuchClass case, C is created before the
// failure, so the empty Components check shows it was removed. "Caption.Size" is reported as the
// whole path because Caption is a string, while "Font3D.Wobble" names only the missing last part.
TEST_F(KitStreaming, ReadErrorsNameTheirCauseAndUndoTheLoad)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"object P: TTestPanel\n  Nonsense = 1\nend", "Eigenschaft Nonsense existiert nicht"},
        {"object P: TTestPanel\n  Font3D.Wobble = 1\nend", "Eigenschaft Wobble existiert nicht"},
        {"object P: TTestPanel\n  Caption.Size = 1\nend", "Eigenschaft Caption.Size existiert nicht"},
        {"object P: TTestPanel\n  Font3D.Kind = tkWobbly\nend", "Ungültiger Eigenschaftswert"},
        {"object P: TTestPanel\n  Count = 'three'\nend", "Ungültiger Eigenschaftswert"},
        {"object P: TTestPanel\n  Enabled = Maybe\nend", "Ungültiger Eigenschaftswert"},
        {"object P: TTestPanel\n  Font3D.Sides = [fsLeft, fsMiddle]\nend", "Ungültiger Eigenschaftswert"},
        {"object P: TTestPanel\n  object C: TTestPanel\n  end\n  object X: TNoSuchClass\n  end\nend",
         "Klasse TNoSuchClass nicht gefunden"},
        // The date's parts are taken together: 30 February never exists.
        {"object P: TTestPanel\n  Stamp.Day = 30\n  Stamp.Month = 2\n  Stamp.Year = 2000\nend",
         "Ungültiges Argument zum Codieren des Datums"},
    };
    for (const auto &c : cases) {
        TTestPanel p;
        try {
            KitReadComponentText(QString::fromUtf8(c.text), &p);
            // Reached only if the read threw nothing.
            ADD_FAILURE() << c.text;
        } catch (const EKitError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.text;
        }
        EXPECT_FALSE(p.IsLoading()) << c.text;
        EXPECT_TRUE(p.Components().empty()) << c.text;  // the child made for the read is gone
    }
}

// Parsing builds a tree without looking up classes or property names, so TThing, TOther and
// made-up names are accepted. Worked examples: 'a''b'#13#10'c' is "a'b\r\nc", #$41 is character
// 0x41 ("A"), $1F is 31, and 1.5e2 is 150. A trailing s or S marks single precision.
TEST_F(KitStreaming, ParsesTheValueForms)
{
    const char *text = R"(object X: TThing
  S1 = 'a''b'#13#10'c'
  S2 = 'first ' +
    'second'#$41
  S3 = ''
  I1 = -13
  I2 = $1F
  F1 = 0.6
  F2 = 1.5e2
  F3 = 0.25s
  F4 = 05.2S
  E1 = agCenter
  N1 = nil
  Set1 = [fsBold, fsItalic]
  Set2 = []
  L1 = (
    1
    'x'
    (
      2))
  L2 = ()
  B1 = {
    0A0B
    0c}
  C1 = <>
  C2 = <
    item
      A = 1
    end
    item
    end>
  inline Inner: TOther
  end
end
)";
    const TKitStreamObject o = KitParseObjectText(QString::fromUtf8(text));
    EXPECT_EQ(o.Name, QStringLiteral("X"));
    EXPECT_EQ(o.ClassName, QStringLiteral("TThing"));
    // A missing property records a failure and yields an empty value, so the checks that follow
    // fail instead of dereferencing null.
    auto value = [&](const char *name) {
        const TKitStreamProperty *p = o.Find(QString::fromLatin1(name));
        EXPECT_NE(p, nullptr) << name;
        return p ? p->Value : TKitStreamValue();
    };
    EXPECT_EQ(value("S1"), TKitStreamValue::FromString(QStringLiteral("a'b\r\nc")));
    EXPECT_EQ(value("S2"), TKitStreamValue::FromString(QStringLiteral("first secondA")));
    EXPECT_EQ(value("S3"), TKitStreamValue::FromString(QString()));
    EXPECT_EQ(value("I1"), TKitStreamValue::FromInteger(-13));
    EXPECT_EQ(value("I2"), TKitStreamValue::FromInteger(31));
    EXPECT_EQ(value("F1"), TKitStreamValue::FromFloat(0.6));
    EXPECT_EQ(value("F2"), TKitStreamValue::FromFloat(150));
    EXPECT_EQ(value("F3"), TKitStreamValue::FromFloat(0.25));
    EXPECT_TRUE(value("F3").SinglePrecision);
    // A single is the float's value, as it is when written.
    EXPECT_EQ(value("F4"), TKitStreamValue::FromFloat(double(5.2f), true));
    EXPECT_EQ(value("E1"), TKitStreamValue::FromIdent(QStringLiteral("agCenter")));
    EXPECT_EQ(value("N1").Kind, TKitStreamValue::vaNull);
    EXPECT_EQ(value("Set1"), TKitStreamValue::FromSet({QStringLiteral("fsBold"), QStringLiteral("fsItalic")}));
    EXPECT_EQ(value("Set2"), TKitStreamValue::FromSet({}));
    const TKitStreamValue l1 = value("L1");
    ASSERT_EQ(l1.List.size(), 3u);
    EXPECT_EQ(l1.List[1], TKitStreamValue::FromString(QStringLiteral("x")));
    EXPECT_EQ(l1.List[2].List.at(0), TKitStreamValue::FromInteger(2));
    // An empty list is still a list, and "<>" is still a collection with no items.
    EXPECT_EQ(value("L2").Kind, TKitStreamValue::vaList);
    EXPECT_EQ(value("B1"), TKitStreamValue::FromBinary(QByteArray::fromHex("0a0b0c")));
    EXPECT_EQ(value("C1").Kind, TKitStreamValue::vaCollection);
    EXPECT_TRUE(value("C1").Items.empty());
    ASSERT_EQ(value("C2").Items.size(), 2u);
    EXPECT_EQ(value("C2").Items[0].at(0).Name, QStringLiteral("A"));
    // An item with no properties is kept as an empty item.
    EXPECT_TRUE(value("C2").Items[1].empty());
    ASSERT_EQ(o.Children.size(), 1u);
    // The "inline" keyword is kept on the child.
    EXPECT_EQ(o.Children[0].Keyword, QStringLiteral("inline"));
    EXPECT_EQ(o.Children[0].ClassName, QStringLiteral("TOther"));

    // What is printed parses back to the same tree.
    EXPECT_EQ(KitParseObjectText(KitObjectToText(o)), o);
}

// A string longer than 64 characters is cut after 64 with a "' +" continuation, so the 70 letters
// split into 64 and 6, and the euro sign is written as #8364. The 40 bytes give 80 hex digits,
// split into lines of 64 and 16.
TEST_F(KitStreaming, LongStringsAndBlocksAreSplitIntoLines)
{
    TKitStreamObject o;
    o.ClassName = QStringLiteral("TThing");
    const QString text = QString(70, QLatin1Char('a')) + QChar(0x20AC);
    o.Properties.push_back({QStringLiteral("Text"), TKitStreamValue::FromString(text)});
    o.Properties.push_back({QStringLiteral("Data"), TKitStreamValue::FromBinary(QByteArray(40, '\x11'))});
    const QString printed = KitObjectToText(o);
    EXPECT_EQ(printed,
              QStringLiteral("object TThing\r\n  Text = '") + QString(64, QLatin1Char('a'))
                  + QStringLiteral("' +\r\n    'aaaaaa'#8364\r\n  Data = {\r\n    ")
                  + QString(64, QLatin1Char('1')) + QStringLiteral("\r\n    ") + QString(16, QLatin1Char('1'))
                  + QStringLiteral("}\r\nend\r\n"));
    EXPECT_EQ(KitParseObjectText(printed), o);
}

TEST_F(KitStreaming, ParseErrorsGiveTheLine)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"object A: TX\n  Caption = 'abc\nend", "Zeichenkette nicht abgeschlossen in Zeile 2"},
        {"object A: TX\n  Caption 'abc'\nend", "'=' erwartet in Zeile 2"},
        {"object A: TX\n\n  Data = {0A0}\nend", "Binärwert erwartet in Zeile 3"},
        {"thing A: TX\nend", "'object' erwartet in Zeile 1"},
        {"object A: TX\n  Count = 1\n", "'end' erwartet in Zeile 3"},
        {"object A: TX\nend\nend", "Dateiende erwartet in Zeile 3"},
        {"object A: TX\n  object B: TY\n  end\n  Late = 1\nend", "'end' erwartet in Zeile 4"},
        {"object A: TX\n  Ratio = 1e39s\nend", "Zahl erwartet in Zeile 2"},  // beyond a single's range
    };
    for (const auto &c : cases) {
        try {
            KitParseObjectText(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text;
        } catch (const EKitParseError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.text;
        }
    }
}

// Lists and objects inside each other: as deep as a form may hold they are
// read and printed; far deeper (a damaged or hostile file) is refused
// instead of running out of stack.
TEST_F(KitStreaming, NestingDepthIsBounded)
{
    // lists(n) builds n "(" then n ")" as one value, and objects(n) builds n nested objects closed
    // by n "end" lines.
    auto lists = [](int depth) {
        return QStringLiteral("object A: TX\n  Caption = ") + QString(depth, QLatin1Char('('))
               + QString(depth, QLatin1Char(')')) + QStringLiteral("\nend");
    };
    auto objects = [](int depth) {
        QString t;
        for (int i = 0; i < depth; ++i)
            t += QStringLiteral("object A%1: TX\n").arg(i);
        for (int i = 0; i < depth; ++i)
            t += QStringLiteral("end\n");
        return t;
    };
    const TKitStreamObject fine = KitParseObjectText(lists(100));
    EXPECT_EQ(KitParseObjectText(KitObjectToText(fine)), fine);
    const TKitStreamObject deepObjects = KitParseObjectText(objects(100));
    EXPECT_EQ(KitParseObjectText(KitObjectToText(deepObjects)), deepObjects);
    // Only the prefix is checked because the line differs: 2 for the lists, the line where the
    // depth is reached for the objects.
    for (const QString &text : {lists(300000), objects(300000)}) {
        try {
            KitParseObjectText(text);
            ADD_FAILURE() << "accepted";
        } catch (const EKitParseError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Zu tief verschachtelt in Zeile"))) << e.Message().toStdString();
        }
    }
}

// Nesting far deeper than any form (thousands of "(" found by the fuzzer
// ran the reading out of stack) is refused with the line; 200 levels of
// lists, collections and objects together still read.
TEST_F(KitStreaming, DeepNestingIsRefusedNotOverflowed)
{
    // The parser does not look up TKitBevel, so any class name serves.
    const QString head = QStringLiteral("object P: TKitBevel\n  List = ");
    for (int depth : {3000, 100000}) {
        try {
            KitParseObjectText(head + QString(depth, QLatin1Char('(')) + QStringLiteral("\nend"));
            ADD_FAILURE() << depth;
        } catch (const EKitParseError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Zu tief verschachtelt in Zeile 2")) << depth;
        }
    }
    // The object is one level, each list one more: 199 lists fit.
    const QString deepest = head + QString(199, QLatin1Char('(')) + QString(199, QLatin1Char(')')) + QStringLiteral("\nend");
    const TKitStreamObject o = KitParseObjectText(deepest);
    ASSERT_EQ(o.Properties.size(), 1u);
    EXPECT_EQ(KitParseObjectText(KitObjectToText(o)), o);
    // 200 lists plus the object make 201 levels, one more than the limit, so the boundary is
    // exact.
    EXPECT_THROW(KitParseObjectText(head + QString(200, QLatin1Char('(')) + QString(200, QLatin1Char(')')) + QStringLiteral("\nend")),
                 EKitParseError);
}

// A single is read as the float it is and prints with the float's shortest
// digits, so text read, printed and read again holds the same number (the
// fuzzer's "Ratio = 0.12S" came back as 0.11999999731779099, and
// "Cp = 1.23456789S" read as the full double but printed as 1.2345679).
TEST_F(KitStreaming, SinglesPrintTheirOwnShortestDigits)
{
    // Cases include the largest single, the smallest denormal (1e-45), 16777217 (which a float
    // cannot hold exactly), digits longer than a float keeps, and both cases of the suffix.
    for (const char *number : {"0.12S", "1.1s", "3.4028235e38s", "1e-7s", "2s", "1.23456789S", "0.1000000000001s",
                               "16777217s", "1e-45s"}) {
        const QString text = QStringLiteral("object A: TX\n  Ratio = ") + QString::fromLatin1(number) + QStringLiteral("\nend");
        const TKitStreamObject o = KitParseObjectText(text);
        ASSERT_EQ(o.Properties.size(), 1u);
        const double read = o.Properties[0].Value.Float;
        // A value equal to its own float conversion shows it was rounded to float when parsed.
        EXPECT_EQ(read, double(float(read))) << number;   // nothing beyond the float's precision
        EXPECT_TRUE(o.Properties[0].Value.SinglePrecision) << number;
        const QString printed = KitObjectToText(o);
        EXPECT_EQ(KitParseObjectText(printed), o) << printed.toStdString();
        // Printing the reparsed tree gives the same text, so the printed form is stable.
        EXPECT_EQ(KitObjectToText(KitParseObjectText(printed)), printed) << number;
    }
    // 0.12 as a double is not the float 0.12, so the S mark must stay for the value to read back
    // as the same float.
    EXPECT_TRUE(KitObjectToText(KitParseObjectText(QStringLiteral("object A: TX\n  R = 0.12S\nend")))
                    .contains(QStringLiteral("R = 0.12S\r\n")));
    // A single a double holds exactly needs no mark.
    EXPECT_TRUE(KitObjectToText(KitParseObjectText(QStringLiteral("object A: TX\n  R = 0.25S\nend")))
                    .contains(QStringLiteral("R = 0.25\r\n")));
}

// Singles and doubles at the ends of their ranges come back from the text
// as the very numbers they were, the sign of a zero included: parsed,
// printed and parsed again, and stored from a component and read into
// another.  A single that rounds to zero or to its smallest denormal is
// that float.
TEST_F(KitStreaming, NumbersAtTheEndsOfTheirRangesRoundTrip)
{
    // Comparing bit patterns tells -0.0 from 0.0, which == would treat as equal.
    const auto bits = [](double v) { return std::bit_cast<quint64>(v); };
    struct Case {
        const char *text;
        double value;   // what the text reads as
        bool single;
    };
    const Case cases[] = {
        {"-0S", -0.0, true},
        {"-0.0s", -0.0, true},
        {"0S", 0.0, true},
        {"-1E-46S", -0.0, true},   // below the smallest denormal: a zero, with its sign
        {"1E-46S", 0.0, true},
        {"-1E-45S", double(-std::numeric_limits<float>::denorm_min()), true},
        {"1.401298464324817e-45s", double(std::numeric_limits<float>::denorm_min()), true},
        {"1.17549435e-38S", double(std::numeric_limits<float>::min()), true},
        {"-3.4028235e38S", double(-std::numeric_limits<float>::max()), true},
        {"-0.25S", -0.25, true},
        {"-0.0", -0.0, false},
        {"0.0", 0.0, false},
        {"-4.9e-324", -std::numeric_limits<double>::denorm_min(), false},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min(), false},
        {"-1.7976931348623157e308", -std::numeric_limits<double>::max(), false},
    };
    for (const Case &c : cases) {
        // Ratio is a float property and Scale a double one, so each case goes through the property
        // of its own precision.
        const QString text = QStringLiteral("object A: TTestPanel\n  %1 = %2\nend")
                                 .arg(c.single ? QStringLiteral("Ratio") : QStringLiteral("Scale"), QString::fromLatin1(c.text));
        const TKitStreamObject o = KitParseObjectText(text);
        ASSERT_EQ(o.Properties.size(), 1u) << c.text;
        EXPECT_EQ(bits(o.Properties[0].Value.Float), bits(c.value)) << c.text;
        EXPECT_EQ(o.Properties[0].Value.SinglePrecision, c.single) << c.text;
        // Printed and read again: the same number, and the same text once
        // more.
        const QString printed = KitObjectToText(o);
        const TKitStreamObject back = KitParseObjectText(printed);
        ASSERT_EQ(back.Properties.size(), 1u) << c.text;
        EXPECT_EQ(bits(back.Properties[0].Value.Float), bits(c.value)) << c.text << " printed " << printed.toStdString();
        EXPECT_EQ(KitObjectToText(back).toStdString(), printed.toStdString()) << c.text;

        // Through a component and its stored form.
        TTestPanel panel;
        // KitReadComponent reads the parsed tree straight into the panel, without text.
        KitReadComponent(o, &panel);
        const double held = c.single ? double(panel.Ratio()) : panel.Scale();
        EXPECT_EQ(bits(held), bits(c.value)) << c.text;
        TTestPanel again;
        KitReadComponentText(KitWriteComponentText(&panel), &again);
        EXPECT_EQ(bits(c.single ? double(again.Ratio()) : again.Scale()), bits(c.value)) << c.text;
    }
    // A zero and a negative zero are two values of the tree.
    EXPECT_FALSE(TKitStreamValue::FromFloat(-0.0) == TKitStreamValue::FromFloat(0.0));
    // A negative single zero is printed as "-0.0S", keeping both its sign and its mark.
    EXPECT_TRUE(KitObjectToText(KitParseObjectText(QStringLiteral("object A: TX\n  Cp = -0S\nend")))
                    .contains(QStringLiteral("Cp = -0.0S\r\n")));
}

// A single property takes no number beyond a single's range: it would hold
// an infinity that no text can store.
TEST_F(KitStreaming, ASingleTakesNoNumberBeyondItsRange)
{
    // Each number exceeds the largest single in magnitude and has no S mark, so the refusal comes
    // from the float property rather than from the parser. After the failed read, Ratio still
    // holds its initial 0.6f.
    for (const char *number : {"1e39", "-3.5e38", "340282356779733661637539395458142568448"}) {
        TTestPanel panel;
        EXPECT_THROW(KitReadComponentText(QStringLiteral("object A: TTestPanel\n  Ratio = %1\nend").arg(QLatin1String(number)), &panel),
                     EKitReadError)
            << number;
        EXPECT_EQ(panel.Ratio(), 0.6f) << number;
    }
    // The largest single is taken, as a double's digits as well.
    TTestPanel panel;
    // 3.4028234663852886e38 is the largest single written with a double's digits, so it is taken
    // as float max.
    KitReadComponentText(QStringLiteral("object A: TTestPanel\n  Ratio = 3.4028234663852886e38\nend"), &panel);
    EXPECT_EQ(panel.Ratio(), std::numeric_limits<float>::max());
}

// A fresh TKitDateTime writes nothing. After Year and Minute are set, only those two are written,
// in the object's own order, and reading them into another object gives the same Value.
TEST_F(KitStreaming, SettingsObjectsStoreTheirPartsOnly)
{
    TKitDateTime d;
    EXPECT_TRUE(KitWriteProperties(&d).empty());
    d.SetYear(2004);
    d.SetMinute(30);
    const std::vector<TKitStreamProperty> props = KitWriteProperties(&d);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].Name, QStringLiteral("Year"));
    EXPECT_EQ(props[1].Name, QStringLiteral("Minute"));
    TKitDateTime e;
    KitReadProperties(&e, props);
    EXPECT_EQ(e.Value(), d.Value());
}

} // namespace
