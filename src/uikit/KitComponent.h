#pragma once
// Components of the kit: objects with a name and an owner that a stored
// form holds as "object Name: TClass ... end" entries.
//
// TKitComponent is the streaming side of a component.  It is not a QObject
// itself, so that both non-visual components (TKitCustomComponent, a
// QObject) and controls (QWidget descendants) can be components:
//
//     class TKitFoo : public QWidget, public TKitComponent {
//         KIT_CLASS(TKitFoo, TKitComponent)
//     public:
//         explicit TKitFoo(QObject *Owner = nullptr)
//             : QWidget(qobject_cast<QWidget *>(Owner)) {}
//         ~TKitFoo() override { Destroying(); ... }
//         QObject *ComponentObject() override { return this; }
//         const QObject *ComponentObject() const override { return this; }
//     };
//
// Name and owner are the QObject's objectName and parent.  The component
// state tells whether the component is being read from a form (csLoading,
// csReading) or destroyed (csDestroying; a destructor that needs to know
// calls Destroying() first).

#include "uikit/KitObject.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

enum TKitComponentStateFlag : quint32 {
    csLoading = 1u << 0,     // from the start of reading until Loaded
    csReading = 1u << 1,     // while its own properties are read
    csWriting = 1u << 2,     // while it is written
    csDestroying = 1u << 3,  // from the start of its destruction
    csDesigning = 1u << 4,   // never set in this program
};
// A sub-component is stored as a property of its owner, not as a child.
enum TKitComponentStyleFlag : quint32 { csSubComponent = 1u << 0 };

class TKitComponent : public TKitPersistent
{
    KIT_CLASS(TKitComponent, TKitPersistent)
public:
    TKitComponent();
    ~TKitComponent() override;

    virtual QObject *ComponentObject() = 0;
    virtual const QObject *ComponentObject() const = 0;

    QString Name() const;
    void SetName(const QString &Name);
    // The component whose QObject owns this one, if it is a component.
    TKitComponent *Owner() const;
    // The components this one owns (its QObject children that are
    // components), in creation order.
    std::vector<TKitComponent *> Components() const;
    // An owned component by name (case-insensitive), searched below this
    // component at any depth; nullptr when there is none.
    TKitComponent *FindComponent(const QString &Name) const;

    quint32 ComponentState() const { return state_; }
    bool IsLoading() const { return state_ & csLoading; }
    bool IsReading() const { return state_ & csReading; }
    bool IsDestroying() const { return state_ & csDestroying; }
    bool IsDesigning() const { return state_ & csDesigning; }
    void SetComponentStateFlag(quint32 Flag, bool On);

    quint32 ComponentStyle() const { return style_; }
    void SetSubComponent(bool Value);

    // Marks this component and every component it owns as being destroyed.
    // Destructors that must know it call this first.
    void Destroying();

    // Called once the whole form has been read; clears csLoading.
    virtual void Loaded();

    // The components stored inside this one's entry.  The base gives every
    // owned component that is not a sub-component.
    virtual void GetChildren(const std::function<void(TKitComponent *)> &Proc, TKitComponent *Root);
    // Called by the reader on a component read inside Parent's entry.
    virtual void SetParentComponent(TKitComponent *Parent);

private:
    quint32 state_ = 0;
    quint32 style_ = 0;
};

// Returns the component a QObject is, or nullptr.
TKitComponent *KitComponentOf(QObject *object);

// ---------------------------------------------------------------------------

// The base of the kit's non-visual components: an About text, an OnChange
// event and an update flag.
class TKitCustomComponent : public QObject, public TKitComponent, public TKitChangeNotifier
{
    Q_OBJECT
    KIT_CLASS(TKitCustomComponent, TKitComponent)
public:
    explicit TKitCustomComponent(QObject *Owner = nullptr);
    ~TKitCustomComponent() override;

    static void DeclareProperties(TKitClassBuilder<TKitCustomComponent> &c);

    QObject *ComponentObject() override { return this; }
    const QObject *ComponentObject() const override { return this; }

    // The kit's design-time about text; informational only.
    QString About() const { return about_; }
    void SetAbout(const QString &Value) { about_ = Value; }

protected:
    TKitPersistent *ChangeSender() override { return this; }

private:
    QString about_;
};

// ---------------------------------------------------------------------------

class TKitBaseController;

// A listener registered with a controller.  It lives independently of the
// controller: destroying the controller unregisters it (Sender becomes
// nullptr); destroying the link removes it from its controller.
class TKitChangeLink
{
public:
    TKitChangeLink();
    virtual ~TKitChangeLink();
    TKitChangeLink(const TKitChangeLink &) = delete;
    TKitChangeLink &operator=(const TKitChangeLink &) = delete;

    // The controller the link is registered with, or nullptr.
    TKitBaseController *Sender() const { return sender_; }

    TKitNotifyEvent OnChange;

    // OnChange with the controller (not the link) as sender.
    virtual void Change();

private:
    friend class TKitBaseController;
    TKitBaseController *sender_ = nullptr;
};

// A non-visual component others listen to through change links.
class TKitBaseController : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitBaseController, TKitCustomComponent)
public:
    explicit TKitBaseController(QObject *Owner = nullptr);
    ~TKitBaseController() override;

    // Appends Link (nullptr is ignored).  A link is held once: registering
    // it again does nothing, and a link registered with another controller
    // is moved here.
    void RegisterChangeLink(TKitChangeLink *Link);
    // Removes Link when it is registered here; otherwise nothing.
    void UnregisterChangeLink(TKitChangeLink *Link);
    int LinkCount() const { return int(links_.size()); }

    // Nothing while updating or loading; otherwise OnChange and then every
    // link in registration order, each with the controller as sender.
    void Change() override;

private:
    std::vector<TKitChangeLink *> links_;
};
