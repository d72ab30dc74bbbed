#pragma once
// The kit's object model.
//
// TKitPersistent is the streamable base of every kit object: it knows its
// class (TKitClass: name, parent class, factory and property table), can be
// assigned from another object, and may store extra properties besides its
// published ones (DefineProperties).  TKitObject is the base of the kit's
// settings objects (bevel, 3D caption, gradient, date-time, ...): it tells
// its owner through OnChange when one of its values changes.
//
// Declaring a streamable class:
//
//     // header
//     class TKitShadow : public TKitObject {
//         KIT_CLASS(TKitShadow, TKitObject)
//     public:
//         static void DeclareProperties(TKitClassBuilder<TKitShadow> &c);
//         ...
//     };
//     // source
//     KIT_IMPLEMENT_CLASS(TKitShadow)
//     void TKitShadow::DeclareProperties(TKitClassBuilder<TKitShadow> &c)
//     {
//         c.Color("Color", &TKitShadow::Color, &TKitShadow::SetColor).Default(clBtnShadow);
//         c.Integer("Depth", &TKitShadow::Depth, &TKitShadow::SetDepth).Default(6);
//         c.Enum("Style", &TKitShadow::Style, &TKitShadow::SetStyle,
//                {"hssNone", "hssSolid", "hssTracing"}).Default(hssSolid);
//     }
//
// Properties are streamed in declaration order, the parent class's first; a
// value equal to its default is not written.  A class that is created by
// name when a stored form is read must be registered (KitRegisterClass).

#include "uikit/KitColors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QIODevice;
class QObject;
class TKitClass;
class TKitComponent;
class TKitFiler;
class TKitPersistent;
struct TKitStreamProperty;

// ---------------------------------------------------------------------------
// Stored values: what a property holds in a stored form.

struct TKitStreamValue {
    enum Type : quint8 {
        vaNull,        // no value ("nil")
        vaInteger,     // 12, -13
        vaFloat,       // 0.6
        vaString,      // 'text'
        vaIdent,       // True, agCenter, clBtnFace, Label1
        vaSet,         // [fsBold, fsItalic]
        vaBinary,      // {0A0B0C}
        vaList,        // ( 1 2 3 )
        vaCollection,  // < item ... end >
    };

    Type Kind = vaNull;
    qint64 Integer = 0;
    double Float = 0;
    bool SinglePrecision = false;  // a float written with single precision
    QString Text;                  // vaString, vaIdent
    QStringList Names;             // vaSet
    QByteArray Binary;             // vaBinary
    std::vector<TKitStreamValue> List;                  // vaList
    std::vector<std::vector<TKitStreamProperty>> Items;  // vaCollection

    static TKitStreamValue FromInteger(qint64 v);
    static TKitStreamValue FromFloat(double v, bool singlePrecision = false);
    static TKitStreamValue FromString(const QString &s);
    static TKitStreamValue FromIdent(const QString &s);
    static TKitStreamValue FromSet(const QStringList &names);
    static TKitStreamValue FromBinary(const QByteArray &bytes);
    static TKitStreamValue FromList(std::vector<TKitStreamValue> values);

    bool operator==(const TKitStreamValue &other) const;
};

struct TKitStreamProperty {
    QString Name;
    TKitStreamValue Value;
    bool operator==(const TKitStreamProperty &other) const;
};

// ---------------------------------------------------------------------------
// Property tables.

enum class TKitPropKind : quint8 {
    Integer,    // any integral type
    Boolean,
    Enum,       // an enumeration, stored by name
    Set,        // a bit set (bit i = Names[i]), stored as [name, ...]
    String,
    Float,
    Color,      // a TKitColor, stored by name when it has one
    Object,     // an owned sub-object, stored as dotted properties
    Reference,  // another component, stored by name
};

// One published property of a class.  Built by TKitClassBuilder.
struct TKitPropInfo {
    QString Name;
    TKitPropKind Kind = TKitPropKind::Integer;
    QStringList Names;  // Enum, Set
    bool HasDefault = false;
    qint64 DefaultOrdinal = 0;
    double DefaultFloat = 0;
    QString DefaultString;
    bool SinglePrecision = false;
    std::function<bool(const TKitPersistent *)> StoredFn;

    std::function<qint64(const TKitPersistent *)> GetOrdinal;
    std::function<void(TKitPersistent *, qint64)> SetOrdinal;
    std::function<double(const TKitPersistent *)> GetFloat;
    std::function<void(TKitPersistent *, double)> SetFloat;
    std::function<QString(const TKitPersistent *)> GetString;
    std::function<void(TKitPersistent *, const QString &)> SetString;
    std::function<TKitPersistent *(const TKitPersistent *)> GetObject;
    std::function<TKitComponent *(const TKitPersistent *)> GetReference;
    std::function<void(TKitPersistent *, TKitComponent *)> SetReference;

    bool IsOrdinal() const;
    // Whether the value of Instance is written: not when the stored test
    // says no, nor when it equals the default (ordinals with a declared
    // default, strings equal to their default, floats equal to theirs).
    bool IsStored(const TKitPersistent *Instance) const;
    // The value as stored (not for Object and Reference).
    TKitStreamValue ReadValue(const TKitPersistent *Instance) const;
    // Applies a stored value; a value of the wrong kind raises EKitReadError.
    void WriteValue(TKitPersistent *Instance, const TKitStreamValue &Value) const;
};

template <class T>
class TKitPropRef;
template <class T>
class TKitClassBuilder;

// A kit class: its name, parent, factory and property table.
class TKitClass
{
public:
    using Factory = std::function<TKitPersistent *(QObject *Owner)>;

    TKitClass(const QString &name, const TKitClass *parent, Factory factory,
              std::vector<TKitPropInfo> ownProperties);
    TKitClass(const TKitClass &) = delete;
    TKitClass &operator=(const TKitClass &) = delete;

    const QString &Name() const { return name_; }
    const TKitClass *Parent() const { return parent_; }
    bool InheritsFrom(const TKitClass &other) const;
    bool CanCreate() const { return bool(factory_); }
    // A new instance (components get Owner as their owner); nullptr for an
    // abstract class.
    TKitPersistent *Create(QObject *Owner = nullptr) const;

    // Every published property in streaming order: the parent's first; a
    // property declared again by a descendant keeps its place.
    const std::vector<const TKitPropInfo *> &Properties() const;
    // The property of that name (case-insensitive), or nullptr.
    const TKitPropInfo *FindProperty(const QString &name) const;

    template <class Cls>
    static TKitClass Make(const QString &name);

private:
    QString name_;
    const TKitClass *parent_;
    Factory factory_;
    std::vector<TKitPropInfo> own_;
    mutable std::vector<const TKitPropInfo *> all_;
    mutable bool built_ = false;
};

// Registry used when a stored form names a class.
void KitRegisterClass(const TKitClass &cls);
const TKitClass *KitFindClass(const QString &name);

// Inside a class declaration (at its top): the class's kit class.
#define KIT_CLASS(Cls, Parent)                                                                     \
public:                                                                                            \
    using inherited = Parent;                                                                      \
    static const TKitClass &StaticKitClass();                                                      \
    const TKitClass &KitClass() const override { return Cls::StaticKitClass(); }                   \
                                                                                                   \
private:

// In the class's source file.
#define KIT_IMPLEMENT_CLASS(Cls)                                                                   \
    const TKitClass &Cls::StaticKitClass()                                                         \
    {                                                                                              \
        static const TKitClass info = TKitClass::Make<Cls>(QStringLiteral(#Cls));                  \
        return info;                                                                               \
    }

// ---------------------------------------------------------------------------
// The streamable base.

using TKitNotifyEvent = std::function<void(TKitPersistent *Sender)>;

class TKitPersistent
{
public:
    TKitPersistent() = default;
    TKitPersistent(const TKitPersistent &) = delete;
    TKitPersistent &operator=(const TKitPersistent &) = delete;
    virtual ~TKitPersistent();

    static const TKitClass &StaticKitClass();
    virtual const TKitClass &KitClass() const;
    QString ClassName() const;
    bool InheritsFrom(const TKitClass &cls) const;

    // Copies Source into this object.  The base asks Source to assign itself
    // (AssignTo); when nobody knows how, EKitConvertError "<source class>
    // kann nicht zu <this class> zugewiesen werden" is raised ("nil" for no
    // source).
    virtual void Assign(const TKitPersistent *Source);

    // Extra properties stored after the published ones ("ColorList",
    // "Data", "Internal", "BarPanelId", ...).  The base defines none.
    virtual void DefineProperties(TKitFiler &Filer);

    // The object this one belongs to, if any (collections, items).
    virtual TKitPersistent *GetOwner() const { return nullptr; }

    // Reading stored properties into this object is bracketed by these: an
    // object whose properties only make sense together (a date's day, month
    // and year) can take them in at the end.  EndPropertyRead(false) drops
    // what was read when the reading failed; EndPropertyRead(true) may raise.
    virtual void BeginPropertyRead() {}
    virtual void EndPropertyRead(bool Apply) { (void)Apply; }

protected:
    virtual void AssignTo(TKitPersistent *Dest) const;
    [[noreturn]] void AssignError(const TKitPersistent *Source) const;
};

// ---------------------------------------------------------------------------
// Extra properties: the filer hands each one to the reader or the writer.

class TKitReader;
class TKitWriter;

class TKitFiler
{
public:
    virtual ~TKitFiler();
    // A property of values (integers, strings, lists ...).  HasData tells
    // the writer whether to store it at all.
    virtual void DefineProperty(const QString &Name, const std::function<void(TKitReader &)> &ReadData,
                                const std::function<void(TKitWriter &)> &WriteData, bool HasData) = 0;
    // A property that is a block of bytes, written and read as a stream.
    virtual void DefineBinaryProperty(const QString &Name, const std::function<void(QIODevice &)> &ReadData,
                                      const std::function<void(QIODevice &)> &WriteData, bool HasData) = 0;
    // The component whose form is being read or written (may be nullptr).
    TKitComponent *Root() const { return root_; }

protected:
    TKitComponent *root_ = nullptr;
};

// Reads the value of an extra property, in the order it was written.
class TKitReader
{
public:
    TKitReader(const TKitStreamValue &value, TKitComponent *root);

    TKitStreamValue::Type NextValue() const;
    qint64 ReadInteger();
    double ReadFloat();  // also takes an integer
    QString ReadString();
    QString ReadIdent();
    bool ReadBoolean();
    QStringList ReadSet();
    TKitStreamValue ReadValue();
    void ReadListBegin();
    bool EndOfList() const;
    void ReadListEnd();
    TKitComponent *Root() const { return root_; }

private:
    const TKitStreamValue &take(TKitStreamValue::Type kind);
    struct Level {
        const std::vector<TKitStreamValue> *values;
        size_t index;
    };
    std::vector<TKitStreamValue> top_;
    std::vector<Level> stack_;
    TKitComponent *root_;
};

// Writes the value of an extra property.
class TKitWriter
{
public:
    explicit TKitWriter(TKitComponent *root);

    void WriteInteger(qint64 v);
    void WriteFloat(double v);
    void WriteString(const QString &s);
    void WriteIdent(const QString &s);
    void WriteBoolean(bool v);
    void WriteSet(const QStringList &names);
    void WriteValue(const TKitStreamValue &v);
    void WriteListBegin();
    void WriteListEnd();
    TKitComponent *Root() const { return root_; }

    // What was written (the first value at the top level).
    TKitStreamValue Result() const;

private:
    void append(TKitStreamValue v);
    std::vector<TKitStreamValue> top_;
    std::vector<std::vector<TKitStreamValue>> open_;
    TKitComponent *root_;
};

// ---------------------------------------------------------------------------
// Change notification, shared by settings objects and components.

class TKitChangeNotifier
{
public:
    TKitChangeNotifier() = default;
    TKitChangeNotifier(const TKitChangeNotifier &) = delete;
    TKitChangeNotifier &operator=(const TKitChangeNotifier &) = delete;
    virtual ~TKitChangeNotifier();

    // Called with the object as sender on every change; empty after
    // creation.
    TKitNotifyEvent OnChange;

    // The update flag is a plain switch, not a counter: a second BeginUpdate
    // does nothing more and the first EndUpdate ends the update.
    void BeginUpdate();
    // Clears the flag; with DoChange, signals one change.
    void EndUpdate(bool DoChange);
    bool Updating() const { return updating_; }

    // OnChange with the object as sender, unless updating.
    virtual void Change();
    // For sub-objects' OnChange: calls Change; the sender is ignored.
    virtual void ChangeHandler(TKitPersistent *Sender);
    // A callback that forwards to ChangeHandler (to put in a sub-object's
    // OnChange).
    TKitNotifyEvent ChangeHandlerEvent();

protected:
    // The sender handed to OnChange: the object itself.
    virtual TKitPersistent *ChangeSender() = 0;

    // The shape of every property writer: stores Value only when it differs
    // from Field, then signals the change through the overridable Change.
    template <class F, class V>
    bool SetAndChange(F &Field, const V &Value)
    {
        if (Field == Value)
            return false;
        Field = Value;
        Change();
        return true;
    }

private:
    bool updating_ = false;
};

// The base of the kit's settings objects.
class TKitObject : public TKitPersistent, public TKitChangeNotifier
{
    KIT_CLASS(TKitObject, TKitPersistent)
public:
    TKitObject();

    // A short description for design tools; empty here.
    virtual QString Summary() const;

protected:
    TKitPersistent *ChangeSender() override { return this; }
};

// ---------------------------------------------------------------------------
// Builder templates.

namespace KitDetail {
template <class R>
qint64 toOrdinal(const R &r)
{
    if constexpr (std::is_enum_v<R>)
        return qint64(static_cast<std::underlying_type_t<R>>(r));
    else
        return qint64(r);
}

template <class R>
R fromOrdinal(qint64 v)
{
    if constexpr (std::is_same_v<R, bool>)
        return v != 0;
    else if constexpr (std::is_enum_v<R>)
        return static_cast<R>(static_cast<std::underlying_type_t<R>>(v));
    else
        return static_cast<R>(v);
}

template <class T, class G>
using GetResult = std::decay_t<std::invoke_result_t<G, const T *>>;
} // namespace KitDetail

// Further settings of the property just declared.
template <class T>
class TKitPropRef
{
public:
    explicit TKitPropRef(TKitPropInfo &p) : p_(p) {}

    // The value that is not written: an ordinal (integer, enum, bool, set
    // bits, colour), a float or a string.
    template <class V>
    TKitPropRef &Default(const V &v)
    {
        if constexpr (std::is_floating_point_v<V>) {
            p_.DefaultFloat = double(v);
        } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
            p_.DefaultOrdinal = KitDetail::toOrdinal(v);
            p_.DefaultFloat = double(p_.DefaultOrdinal);
        } else {
            p_.DefaultString = QString(v);
        }
        p_.HasDefault = true;
        return *this;
    }
    // Whether a value is written at all, asked of the object (a member
    // function or a callable taking const T *).
    template <class F>
    TKitPropRef &Stored(F f)
    {
        p_.StoredFn = [f](const TKitPersistent *o) { return bool(std::invoke(f, static_cast<const T *>(o))); };
        return *this;
    }
    TKitPropRef &NotStored()
    {
        p_.StoredFn = [](const TKitPersistent *) { return false; };
        return *this;
    }

private:
    TKitPropInfo &p_;
};

// Declares the published properties of T in streaming order.  Getters and
// setters are member functions (of T or a base) or callables taking T.
template <class T>
class TKitClassBuilder
{
public:
    explicit TKitClassBuilder(std::vector<TKitPropInfo> &props) : props_(props) {}

    template <class G, class S>
    TKitPropRef<T> Integer(const QString &name, G get, S set)
    {
        return ordinal(name, TKitPropKind::Integer, get, set, {});
    }
    template <class G, class S>
    TKitPropRef<T> Boolean(const QString &name, G get, S set)
    {
        return ordinal(name, TKitPropKind::Boolean, get, set, {});
    }
    template <class G, class S>
    TKitPropRef<T> Enum(const QString &name, G get, S set, const QStringList &names)
    {
        return ordinal(name, TKitPropKind::Enum, get, set, names);
    }
    template <class G, class S>
    TKitPropRef<T> Set(const QString &name, G get, S set, const QStringList &names)
    {
        return ordinal(name, TKitPropKind::Set, get, set, names);
    }
    template <class G, class S>
    TKitPropRef<T> Color(const QString &name, G get, S set)
    {
        return ordinal(name, TKitPropKind::Color, get, set, {});
    }
    template <class G, class S>
    TKitPropRef<T> String(const QString &name, G get, S set)
    {
        TKitPropInfo &p = add(name, TKitPropKind::String);
        p.GetString = [get](const TKitPersistent *o) { return QString(std::invoke(get, cast(o))); };
        p.SetString = [set](TKitPersistent *o, const QString &v) { std::invoke(set, cast(o), v); };
        return TKitPropRef<T>(p);
    }
    template <class G, class S>
    TKitPropRef<T> Float(const QString &name, G get, S set)
    {
        using R = KitDetail::GetResult<T, G>;
        TKitPropInfo &p = add(name, TKitPropKind::Float);
        p.SinglePrecision = std::is_same_v<R, float>;
        p.GetFloat = [get](const TKitPersistent *o) { return double(std::invoke(get, cast(o))); };
        p.SetFloat = [set](TKitPersistent *o, double v) { std::invoke(set, cast(o), R(v)); };
        return TKitPropRef<T>(p);
    }
    // An owned sub-object (settings object, collection, sub-component): its
    // properties are stored with the dotted name "Name.Property".
    template <class G>
    TKitPropRef<T> Object(const QString &name, G get)
    {
        TKitPropInfo &p = add(name, TKitPropKind::Object);
        p.GetObject = [get](const TKitPersistent *o) -> TKitPersistent * {
            return std::invoke(get, cast(o));
        };
        return TKitPropRef<T>(p);
    }
    // A reference to another component, stored by its name and resolved
    // when the whole form has been read.
    template <class G, class S>
    TKitPropRef<T> Reference(const QString &name, G get, S set)
    {
        using R = KitDetail::GetResult<T, G>;  // a pointer type
        TKitPropInfo &p = add(name, TKitPropKind::Reference);
        p.GetReference = [get](const TKitPersistent *o) -> TKitComponent * {
            return std::invoke(get, cast(o));
        };
        p.SetReference = [set](TKitPersistent *o, TKitComponent *c) {
            std::invoke(set, cast(o), c ? dynamic_cast<R>(c) : R(nullptr));
        };
        return TKitPropRef<T>(p);
    }

private:
    static const T *cast(const TKitPersistent *o) { return static_cast<const T *>(o); }
    static T *cast(TKitPersistent *o) { return static_cast<T *>(o); }

    TKitPropInfo &add(const QString &name, TKitPropKind kind)
    {
        TKitPropInfo p;
        p.Name = name;
        p.Kind = kind;
        props_.push_back(std::move(p));
        return props_.back();
    }

    template <class G, class S>
    TKitPropRef<T> ordinal(const QString &name, TKitPropKind kind, G get, S set, const QStringList &names)
    {
        using R = KitDetail::GetResult<T, G>;
        TKitPropInfo &p = add(name, kind);
        p.Names = names;
        p.GetOrdinal = [get](const TKitPersistent *o) { return KitDetail::toOrdinal(std::invoke(get, cast(o))); };
        p.SetOrdinal = [set](TKitPersistent *o, qint64 v) {
            std::invoke(set, cast(o), KitDetail::fromOrdinal<R>(v));
        };
        return TKitPropRef<T>(p);
    }

    std::vector<TKitPropInfo> &props_;
};

template <class Cls>
TKitClass TKitClass::Make(const QString &name)
{
    std::vector<TKitPropInfo> props;
    if constexpr (requires(TKitClassBuilder<Cls> &b) { Cls::DeclareProperties(b); }) {
        TKitClassBuilder<Cls> builder(props);
        Cls::DeclareProperties(builder);
    }
    Factory factory;
    if constexpr (!std::is_abstract_v<Cls>) {
        if constexpr (std::is_constructible_v<Cls, QObject *>)
            factory = [](QObject *owner) -> TKitPersistent * { return new Cls(owner); };
        else if constexpr (std::is_default_constructible_v<Cls>)
            factory = [](QObject *) -> TKitPersistent * { return new Cls(); };
    }
    return TKitClass(name, &Cls::inherited::StaticKitClass(), std::move(factory), std::move(props));
}
