#pragma once
// Storing kit components in the text form of the class library's form
// files:
//
//     object KitStatusBar1: TKitStatusBar
//       Alignment = agCenter
//       Bevel.Mode = bmCustom
//       ControlGap = 3
//       Panels = <
//         item
//           Text = 'Ver'#228'ndert'
//           Size = 80
//         end>
//       object KitInformationLabel1: TKitInformationLabel
//         DateTimeFormat = 'hh:mm:ss'
//       end
//     end
//
// Writing walks a component's published properties in streaming order (a
// value equal to its default is left out), then its extra properties, then
// the components stored inside it.  Reading applies the values in stream
// order with the loading state set, creates components by their registered
// class names, resolves references by name once everything is read and
// finally calls Loaded on every component read, in reading order.
//
// The two steps are separate: the text form parses to and prints from a
// TKitStreamObject tree; the object model is written to and read from such
// a tree.

#include "uikit/KitObject.h"

#include <QString>
#include <vector>

class QObject;

struct TKitStreamObject {
    QString Keyword = QStringLiteral("object");  // "object", "inherited" or "inline"
    QString Name;                                 // may be empty
    QString ClassName;
    std::vector<TKitStreamProperty> Properties;
    std::vector<TKitStreamObject> Children;

    // The first property of that name (case-insensitive), or nullptr.
    const TKitStreamProperty *Find(const QString &name) const;
    bool operator==(const TKitStreamObject &other) const;
};

// ---------------------------------------------------------------------------
// The text form.

// Parses one object entry.  A malformed text raises EKitParseError
// "<what> in Zeile <line>".
TKitStreamObject KitParseObjectText(const QString &Text);
// Prints an object entry (two blanks of indentation per level, lines ended
// by "\r\n" as the class library writes them).
QString KitObjectToText(const TKitStreamObject &Object);

// ---------------------------------------------------------------------------
// The object model.

// The stored form of a component and of everything stored inside it.
TKitStreamObject KitWriteComponent(TKitComponent *Root);
// The stored properties of any object (published ones, then extra ones);
// Root is the component being written, for references.
std::vector<TKitStreamProperty> KitWriteProperties(TKitPersistent *Instance, TKitComponent *Root = nullptr);

// Reads a stored form into an existing component (its name is set from the
// entry).  Errors (unknown class or property, bad values, exceptions of
// property writers) leave the components read so far out of the loading
// state, free the components created for the read and pass on.
void KitReadComponent(const TKitStreamObject &Object, TKitComponent *Root);
// Creates the component of the entry's registered class, owned by Owner,
// and reads it.
TKitComponent *KitCreateComponent(const TKitStreamObject &Object, QObject *Owner = nullptr);
// Applies stored properties to any object (no loading state is involved).
void KitReadProperties(TKitPersistent *Instance, const std::vector<TKitStreamProperty> &Properties,
                       TKitComponent *Root = nullptr);

// Both steps at once.
QString KitWriteComponentText(TKitComponent *Root);
void KitReadComponentText(const QString &Text, TKitComponent *Root);
TKitComponent *KitCreateComponentFromText(const QString &Text, QObject *Owner = nullptr);
