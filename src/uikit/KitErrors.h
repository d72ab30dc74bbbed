#pragma once
// Exceptions raised by the kit's data routines (streams, compression,
// bitmaps).  Each carries only its message, in the wording the class
// library uses for the same failure.

#include <QString>
#include <stdexcept>

class EKitError : public std::runtime_error
{
public:
    explicit EKitError(const QString &message);
    QString message() const { return message_; }

private:
    QString message_;
};

// A stream delivered fewer bytes than were asked for, or its bytes do not
// form what the reader expects.
class EKitReadError : public EKitError
{
public:
    EKitReadError();
};

// A stream accepted fewer bytes than were written.
class EKitWriteError : public EKitError
{
public:
    EKitWriteError();
};

// A bitmap that cannot be written or read.
class EKitInvalidGraphic : public EKitError
{
public:
    EKitInvalidGraphic();
    explicit EKitInvalidGraphic(const QString &message);
};
