/*
 * Stored values are compared here, and each property table entry turns an object's value into a
 * stored value (ReadValue) and back (WriteValue), raising EKitReadError on a wrong kind or an
 * unknown name. A class merges its parent's property list with its own on first use, and classes
 * are found by name, case-insensitively. Assignment runs as a double dispatch ending in
 * EKitConvertError. Extra properties are read through a reader that walks nested lists level by
 * level and written by a writer that gathers values into open lists until each is closed. Every
 * change goes through Change, which the update flag silences.
 */
#include "uikit/KitObject.h"

#include "uikit/KitErrors.h"

#include <QHash>

#include <cmath>

// ---------------------------------------------------------------------------
// TKitStreamValue

TKitStreamValue TKitStreamValue::FromInteger(qint64 v)
{
    // Each factory starts from a null value and sets only the kind and the field that kind uses.
    TKitStreamValue r;
    r.Kind = vaInteger;
    r.Integer = v;
    return r;
}

TKitStreamValue TKitStreamValue::FromFloat(double v, bool singlePrecision)
{
    TKitStreamValue r;
    r.Kind = vaFloat;
    r.Float = v;
    r.SinglePrecision = singlePrecision;
    return r;
}

TKitStreamValue TKitStreamValue::FromString(const QString &s)
{
    TKitStreamValue r;
    r.Kind = vaString;
    r.Text = s;
    return r;
}

TKitStreamValue TKitStreamValue::FromIdent(const QString &s)
{
    TKitStreamValue r;
    r.Kind = vaIdent;
    r.Text = s;
    return r;
}

TKitStreamValue TKitStreamValue::FromSet(const QStringList &names)
{
    TKitStreamValue r;
    r.Kind = vaSet;
    r.Names = names;
    return r;
}

TKitStreamValue TKitStreamValue::FromBinary(const QByteArray &bytes)
{
    TKitStreamValue r;
    r.Kind = vaBinary;
    r.Binary = bytes;
    return r;
}

TKitStreamValue TKitStreamValue::FromList(std::vector<TKitStreamValue> values)
{
    TKitStreamValue r;
    r.Kind = vaList;
    r.List = std::move(values);
    return r;
}

bool TKitStreamValue::operator==(const TKitStreamValue &o) const
{
    // Values of different kinds never compare equal, so the integer 1 and the float 1.0 differ.
    if (Kind != o.Kind)
        return false;
    switch (Kind) {
    case vaNull:
        return true;
    case vaInteger:
        return Integer == o.Integer;
    case vaFloat:
        // A zero and a negative zero are two values.
        return Float == o.Float && std::signbit(Float) == std::signbit(o.Float);
    case vaString:
    case vaIdent:
        return Text == o.Text;
    case vaSet:
        return Names == o.Names;
    case vaBinary:
        return Binary == o.Binary;
    case vaList:
        // Lists compare element by element through this same operator, so nested lists compare in
        // depth.
        return List == o.List;
    case vaCollection:
        return Items == o.Items;
    }
    return false;
}

bool TKitStreamProperty::operator==(const TKitStreamProperty &o) const
{
    // Property names compare case-sensitively here, unlike property lookup.
    return Name == o.Name && Value == o.Value;
}

// ---------------------------------------------------------------------------
// TKitPropInfo

namespace {
// Every rejected stored value ends in this one read error.
[[noreturn]] void invalidValue()
{
    throw EKitReadError(KitMessages::InvalidPropertyValue());
}

// Linear, case-insensitive search: with duplicate names the first wins, and an absent name gives
// -1.
int nameIndex(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

// These kinds travel through GetOrdinal and SetOrdinal as a qint64.
bool TKitPropInfo::IsOrdinal() const
{
    return Kind == TKitPropKind::Integer || Kind == TKitPropKind::Boolean || Kind == TKitPropKind::Enum
           || Kind == TKitPropKind::Set || Kind == TKitPropKind::Color;
}

bool TKitPropInfo::IsStored(const TKitPersistent *Instance) const
{
    // A stored test that says no prevents writing before any default is compared.
    if (StoredFn && !StoredFn(Instance))
        return false;
    // An ordinal without a declared default is always written, zero included.
    if (IsOrdinal())
        return !HasDefault || GetOrdinal(Instance) != DefaultOrdinal;
    switch (Kind) {
    case TKitPropKind::String:
        // Strings are compared with DefaultString whether or not HasDefault is set.
        return GetString(Instance) != DefaultString;
    case TKitPropKind::Float: {
        // A negative zero is not the default zero.
        const double v = GetFloat(Instance);
        return v != DefaultFloat || std::signbit(v) != std::signbit(DefaultFloat);
    }
    case TKitPropKind::Reference:
        // A reference is written only when it points at a component.
        return GetReference(Instance) != nullptr;
    default:
        // Object properties always count as stored here.
        return true;
    }
}

TKitStreamValue TKitPropInfo::ReadValue(const TKitPersistent *Instance) const
{
    switch (Kind) {
    case TKitPropKind::Integer:
        return TKitStreamValue::FromInteger(GetOrdinal(Instance));
    case TKitPropKind::Boolean:
        // Any non-zero ordinal is stored as True.
        return TKitStreamValue::FromIdent(GetOrdinal(Instance) ? QStringLiteral("True") : QStringLiteral("False"));
    case TKitPropKind::Enum: {
        const qint64 v = GetOrdinal(Instance);
        // An ordinal outside Names, such as 7 with three names, goes out as the plain integer 7.
        if (v >= 0 && v < Names.size())
            return TKitStreamValue::FromIdent(Names[int(v)]);
        return TKitStreamValue::FromInteger(v);
    }
    case TKitPropKind::Set: {
        // Bit i becomes Names[i]; bits beyond the last name or above 63 are dropped, so bits 0b101
        // with names {a, b, c} give [a, c].
        const quint64 bits = quint64(GetOrdinal(Instance));
        QStringList names;
        for (int i = 0; i < Names.size() && i < 64; ++i)
            if (bits & (quint64(1) << i))
                names << Names[i];
        return TKitStreamValue::FromSet(names);
    }
    case TKitPropKind::Color: {
        const TKitColor c = TKitColor(GetOrdinal(Instance));
        QString ident;
        // A colour with a known identifier is stored by name, any other as its integer.
        if (KitColorToIdent(c, ident))
            return TKitStreamValue::FromIdent(ident);
        return TKitStreamValue::FromInteger(c);
    }
    case TKitPropKind::String:
        return TKitStreamValue::FromString(GetString(Instance));
    case TKitPropKind::Float:
        return TKitStreamValue::FromFloat(GetFloat(Instance), SinglePrecision);
    case TKitPropKind::Object:
    case TKitPropKind::Reference:
        // Object and Reference give a null value.
        break;
    }
    return {};
}

void TKitPropInfo::WriteValue(TKitPersistent *Instance, const TKitStreamValue &Value) const
{
    switch (Kind) {
    case TKitPropKind::Integer:
        if (Value.Kind != TKitStreamValue::vaInteger)
            invalidValue();
        SetOrdinal(Instance, Value.Integer);
        return;
    case TKitPropKind::Boolean:
        if (Value.Kind != TKitStreamValue::vaIdent)
            invalidValue();
        // Case-insensitive, so true and FALSE are accepted; any other identifier is rejected.
        if (Value.Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            SetOrdinal(Instance, 1);
        else if (Value.Text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            SetOrdinal(Instance, 0);
        else
            invalidValue();
        return;
    case TKitPropKind::Enum: {
        if (Value.Kind != TKitStreamValue::vaIdent)
            invalidValue();
        // The ordinal is the name's index, so the order of Names defines the stored enum values.
        const int i = nameIndex(Names, Value.Text);
        if (i < 0)
            invalidValue();
        SetOrdinal(Instance, i);
        return;
    }
    case TKitPropKind::Set: {
        if (Value.Kind != TKitStreamValue::vaSet)
            invalidValue();
        // Bits are ORed, so a repeated name sets its bit once, an empty set gives 0, and a name at
        // index 64 or beyond has no bit and is rejected.
        quint64 bits = 0;
        for (const QString &n : Value.Names) {
            const int i = nameIndex(Names, n);
            if (i < 0 || i >= 64)
                invalidValue();
            bits |= quint64(1) << i;
        }
        SetOrdinal(Instance, qint64(bits));
        return;
    }
    case TKitPropKind::Color: {
        // A colour takes an integer as is, or an identifier that KitIdentToColor knows.
        TKitColor c = 0;
        if (Value.Kind == TKitStreamValue::vaInteger)
            c = TKitColor(Value.Integer);
        else if (Value.Kind != TKitStreamValue::vaIdent || !KitIdentToColor(Value.Text, c))
            invalidValue();
        SetOrdinal(Instance, c);
        return;
    }
    case TKitPropKind::String:
        if (Value.Kind != TKitStreamValue::vaString)
            invalidValue();
        SetString(Instance, Value.Text);
        return;
    case TKitPropKind::Float: {
        // A float property also takes an integer value, so 3 becomes 3.0.
        double v = 0;
        if (Value.Kind == TKitStreamValue::vaFloat)
            v = Value.Float;
        else if (Value.Kind == TKitStreamValue::vaInteger)
            v = double(Value.Integer);
        else
            invalidValue();
        // A single holds no number beyond its range: it would become an
        // infinity that no text stores.
        if (SinglePrecision && std::isfinite(v) && std::isinf(static_cast<float>(v)))
            invalidValue();
        SetFloat(Instance, v);
        return;
    }
    case TKitPropKind::Object:
    case TKitPropKind::Reference:
        // Neither Object nor Reference can be set from a single value.
        invalidValue();
    }
}

// ---------------------------------------------------------------------------
// TKitClass and the registry

TKitClass::TKitClass(const QString &name, const TKitClass *parent, Factory factory,
                     std::vector<TKitPropInfo> ownProperties)
    : name_(name), parent_(parent), factory_(std::move(factory)), own_(std::move(ownProperties))
{
}

// The walk starts at this class, so every class inherits from itself.
bool TKitClass::InheritsFrom(const TKitClass &other) const
{
    for (const TKitClass *c = this; c; c = c->parent_)
        if (c == &other)
            return true;
    return false;
}

TKitPersistent *TKitClass::Create(QObject *Owner) const
{
    // A class without a factory (abstract, or with no usable constructor) gives nullptr.
    return factory_ ? factory_(Owner) : nullptr;
}

const std::vector<const TKitPropInfo *> &TKitClass::Properties() const
{
    // Built once on first call and cached; the parent's list is copied first so its properties
    // lead.
    if (!built_) {
        if (parent_)
            all_ = parent_->Properties();
        for (const TKitPropInfo &p : own_) {
            bool replaced = false;
            // A redeclared name takes the parent's slot: parent [A, B] with own [b, C] gives [A,
            // b, C].
            for (const TKitPropInfo *&q : all_)
                if (q->Name.compare(p.Name, Qt::CaseInsensitive) == 0) {
                    q = &p;
                    replaced = true;
                    break;
                }
            if (!replaced)
                all_.push_back(&p);
        }
        // own_ is not changed after construction, so the pointers into it stay valid.
        built_ = true;
    }
    return all_;
}

const TKitPropInfo *TKitClass::FindProperty(const QString &name) const
{
    // Searches the merged list, so a redeclared property is found as the descendant's entry.
    for (const TKitPropInfo *p : Properties())
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

namespace {
QHash<QString, const TKitClass *> &registry()
{
    // A function-local static, constructed on first call, so registering from other static
    // initialisers finds it ready.
    static QHash<QString, const TKitClass *> classes;
    return classes;
}
} // namespace

void KitRegisterClass(const TKitClass &cls)
{
    // Keys are lowercased for case-insensitive lookup; a second class of the same name replaces
    // the first.
    registry().insert(cls.Name().toLower(), &cls);
}

const TKitClass *KitFindClass(const QString &name)
{
    return registry().value(name.toLower(), nullptr);
}

// ---------------------------------------------------------------------------
// TKitPersistent

TKitPersistent::~TKitPersistent() = default;

const TKitClass &TKitPersistent::StaticKitClass()
{
    // The root of every chain: no parent, no factory and no properties.
    static const TKitClass info(QStringLiteral("TKitPersistent"), nullptr, {}, {});
    return info;
}

const TKitClass &TKitPersistent::KitClass() const { return StaticKitClass(); }

QString TKitPersistent::ClassName() const { return KitClass().Name(); }

bool TKitPersistent::InheritsFrom(const TKitClass &cls) const { return KitClass().InheritsFrom(cls); }

void TKitPersistent::Assign(const TKitPersistent *Source)
{
    // Source's AssignTo gets the first chance to copy; the base AssignTo hands back to this
    // object's AssignError, so a pair that neither side handles raises EKitConvertError.
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    // A null Source raises at once, naming nil as the source.
    AssignError(nullptr);
}

void TKitPersistent::AssignTo(TKitPersistent *Dest) const { Dest->AssignError(this); }

void TKitPersistent::AssignError(const TKitPersistent *Source) const
{
    const QString sourceName = Source ? Source->ClassName() : QStringLiteral("nil");
    throw EKitConvertError(KitMessages::AssignError().arg(sourceName, ClassName()));
}

void TKitPersistent::DefineProperties(TKitFiler &) {}

TKitFiler::~TKitFiler() = default;

// ---------------------------------------------------------------------------
// TKitReader

TKitReader::TKitReader(const TKitStreamValue &value, TKitComponent *root) : root_(root)
{
    // The value is wrapped in a one-element top list so the first read takes it like any list
    // item.
    top_.push_back(value);
    stack_.push_back({&top_, 0});
}

TKitStreamValue::Type TKitReader::NextValue() const
{
    const Level &l = stack_.back();
    // At the end of the current level this reports vaNull.
    if (l.index >= l.values->size())
        return TKitStreamValue::vaNull;
    return (*l.values)[l.index].Kind;
}

const TKitStreamValue &TKitReader::take(TKitStreamValue::Type kind)
{
    Level &l = stack_.back();
    // A wrong kind or the end of the level raises the read error and leaves the index where it
    // was.
    if (l.index >= l.values->size() || (*l.values)[l.index].Kind != kind)
        invalidValue();
    return (*l.values)[l.index++];
}

qint64 TKitReader::ReadInteger() { return take(TKitStreamValue::vaInteger).Integer; }

double TKitReader::ReadFloat()
{
    // An integer is accepted and converted.
    if (NextValue() == TKitStreamValue::vaInteger)
        return double(ReadInteger());
    return take(TKitStreamValue::vaFloat).Float;
}

QString TKitReader::ReadString() { return take(TKitStreamValue::vaString).Text; }

QString TKitReader::ReadIdent() { return take(TKitStreamValue::vaIdent).Text; }

bool TKitReader::ReadBoolean()
{
    const QString s = ReadIdent();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // invalidValue never returns, so no return follows.
    invalidValue();
}

QStringList TKitReader::ReadSet() { return take(TKitStreamValue::vaSet).Names; }

TKitStreamValue TKitReader::ReadValue()
{
    Level &l = stack_.back();
    // Any kind is taken, but reading past the end of the level still raises.
    if (l.index >= l.values->size())
        invalidValue();
    return (*l.values)[l.index++];
}

void TKitReader::ReadListBegin()
{
    const TKitStreamValue &list = take(TKitStreamValue::vaList);
    // The new level points into the List of a value held by top_ or by an outer list, neither of
    // which changes while reading.
    stack_.push_back({&list.List, 0});
}

bool TKitReader::EndOfList() const
{
    const Level &l = stack_.back();
    return l.index >= l.values->size();
}

void TKitReader::ReadListEnd()
{
    // Closing needs an open list, as the base level is never popped, with every value read: a list
    // (1 2 3) read only up to 2 raises.
    if (stack_.size() <= 1 || !EndOfList())
        invalidValue();
    stack_.pop_back();
}

// ---------------------------------------------------------------------------
// TKitWriter

TKitWriter::TKitWriter(TKitComponent *root) : root_(root) {}

void TKitWriter::append(TKitStreamValue v)
{
    // Outside any list, values go to the top level; inside one, to the innermost open list.
    if (open_.empty())
        top_.push_back(std::move(v));
    else
        open_.back().push_back(std::move(v));
}

void TKitWriter::WriteInteger(qint64 v) { append(TKitStreamValue::FromInteger(v)); }
// Always written with double precision, the single-precision flag left off.
void TKitWriter::WriteFloat(double v) { append(TKitStreamValue::FromFloat(v)); }
void TKitWriter::WriteString(const QString &s) { append(TKitStreamValue::FromString(s)); }
void TKitWriter::WriteIdent(const QString &s) { append(TKitStreamValue::FromIdent(s)); }
void TKitWriter::WriteBoolean(bool v)
{
    append(TKitStreamValue::FromIdent(v ? QStringLiteral("True") : QStringLiteral("False")));
}
void TKitWriter::WriteSet(const QStringList &names) { append(TKitStreamValue::FromSet(names)); }
void TKitWriter::WriteValue(const TKitStreamValue &v) { append(v); }

void TKitWriter::WriteListBegin() { open_.emplace_back(); }

void TKitWriter::WriteListEnd()
{
    // An end without a matching begin is ignored.
    if (open_.empty())
        return;
    // The closed list becomes one value of the list around it, so (1 (2 3)) nests as written.
    std::vector<TKitStreamValue> values = std::move(open_.back());
    open_.pop_back();
    append(TKitStreamValue::FromList(std::move(values)));
}

TKitStreamValue TKitWriter::Result() const
{
    // Only the first top-level value counts; later ones are dropped, lists still open are left
    // out, and nothing written gives a null value.
    return top_.empty() ? TKitStreamValue() : top_.front();
}

// ---------------------------------------------------------------------------
// TKitChangeNotifier and TKitObject

TKitChangeNotifier::~TKitChangeNotifier() = default;

void TKitChangeNotifier::BeginUpdate() { updating_ = true; }

void TKitChangeNotifier::EndUpdate(bool DoChange)
{
    // Clearing the flag before Change lets that signal through.
    updating_ = false;
    if (DoChange)
        Change();
}

void TKitChangeNotifier::Change()
{
    // While updating, or with no listener, a change is dropped, not queued; EndUpdate(true) then
    // sends a single one.
    if (updating_ || !OnChange)
        return;
    // A copy: the listener may replace or clear OnChange.
    const TKitNotifyEvent handler = OnChange;
    handler(ChangeSender());
}

void TKitChangeNotifier::ChangeHandler(TKitPersistent *) { Change(); }

TKitNotifyEvent TKitChangeNotifier::ChangeHandlerEvent()
{
    // The callback captures this, so it must not be called after the notifier is destroyed.
    return [this](TKitPersistent *Sender) { ChangeHandler(Sender); };
}

KIT_IMPLEMENT_CLASS(TKitObject)

TKitObject::TKitObject() = default;

QString TKitObject::Summary() const { return QString(); }
