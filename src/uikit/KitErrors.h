#pragma once
// Errors raised by the UI control kit.
//
// The kit reports failures with exceptions whose texts are the class
// library's (German) messages where the kit borrows one, else its own
// English texts.  Every kit error derives from EKitError, which carries the
// text as a QString; what() gives it in UTF-8, so the program's crash
// handler shows it unchanged.

#include <QByteArray>
#include <QString>
#include <exception>

class EKitError : public std::exception
{
public:
    explicit EKitError(const QString &message);
    const QString &Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A value could not be converted ("... ist kein gültiger Integerwert",
// invalid dates and times, impossible assignments).
class EKitConvertError : public EKitError
{
public:
    using EKitError::EKitError;
};

// A list index or duplicate identifier.
class EKitListError : public EKitError
{
public:
    using EKitError::EKitError;
};

// The platform could not give a timer or another resource.
class EKitOutOfResources : public EKitError
{
public:
    using EKitError::EKitError;
};

// An operation that the object's state forbids.
class EKitInvalidOperation : public EKitError
{
public:
    using EKitError::EKitError;
};

// Reading a stored object failed (unknown class or property, bad value), or
// a stream delivered fewer bytes than asked for or bytes that do not form
// what the reader expects ("Stream-Lesefehler").
class EKitReadError : public EKitError
{
public:
    using EKitError::EKitError;
    EKitReadError();
};

// A stream accepted fewer bytes than were written.
class EKitWriteError : public EKitError
{
public:
    using EKitError::EKitError;
    EKitWriteError();
};

// A bitmap that cannot be written or read ("Bitmap ist ungültig").
class EKitInvalidGraphic : public EKitError
{
public:
    using EKitError::EKitError;
    EKitInvalidGraphic();
};

// A file could not be opened or created ("Datei %s kann nicht geöffnet
// werden", "Datei %s kann nicht erstellt werden").
class EKitFileError : public EKitError
{
public:
    using EKitError::EKitError;
};

// The text form of a stored object is malformed.
class EKitParseError : public EKitReadError
{
public:
    using EKitReadError::EKitReadError;
};

// The one-per-form check of the kit's design-time components.
class KitEOneInstError : public EKitError
{
public:
    using EKitError::EKitError;
    // "<class>:\rInvalid owner (<>TForm) or second instance on a form"
    static KitEOneInstError InvalidOwner(const QString &className);
    // "<class>:\rAlready one <class> control in this project!"
    static KitEOneInstError AlreadyOne(const QString &className);
};

// The class library's message texts the kit uses.
namespace KitMessages {
inline QString InvalidInteger() { return QStringLiteral("'%1' ist kein gültiger Integerwert"); }
inline QString AssignError() { return QStringLiteral("%1 kann nicht zu %2 zugewiesen werden"); }
inline QString InvalidDate() { return QStringLiteral("Ungültiges Argument zum Codieren des Datums"); }
inline QString InvalidTime() { return QStringLiteral("Ungültiges Argument zum Codieren der Uhrzeit"); }
inline QString NoTimers() { return QStringLiteral("Nicht genügend Timer verfügbar"); }
// The placeholder is left unfilled, as the pool reports it.
inline QString ListIndexError() { return QStringLiteral("Listenindex überschreitet das Maximum (%d)"); }
inline QString UnknownProperty() { return QStringLiteral("Eigenschaft %1 existiert nicht"); }
inline QString ClassNotFound() { return QStringLiteral("Klasse %1 nicht gefunden"); }
inline QString InvalidPropertyValue() { return QStringLiteral("Ungültiger Eigenschaftswert"); }
inline QString ParseError() { return QStringLiteral("%1 in Zeile %2"); }
// With the class library's placeholder "%s"; some callers report it unfilled.
inline QString FileOpenError() { return QStringLiteral("Datei %s kann nicht geöffnet werden"); }
inline QString FileCreateError() { return QStringLiteral("Datei %s kann nicht erstellt werden"); }
// Text with its "%s" filled by Value.
inline QString FillPlaceholder(const QString &Text, const QString &Value)
{
    return QString(Text).replace(QStringLiteral("%s"), Value);
}
} // namespace KitMessages
