/*
 * Builds the kit's error objects. The base error keeps its message as text and as UTF-8 bytes, the
 * read, write and graphic errors pass up fixed German texts, and the one-instance error builds its
 * text around a class name.
 */
#include "uikit/KitErrors.h"

// utf8_ is filled once here, so what() returns a pointer into a member that lives as long as the
// exception.
EKitError::EKitError(const QString &message) : message_(message), utf8_(message.toUtf8()) {}

EKitReadError::EKitReadError() : EKitError(QStringLiteral("Stream-Lesefehler")) {}

EKitWriteError::EKitWriteError() : EKitError(QStringLiteral("Stream-Schreibfehler")) {}

EKitInvalidGraphic::EKitInvalidGraphic() : EKitError(QStringLiteral("Bitmap ist ungültig")) {}

KitEOneInstError KitEOneInstError::InvalidOwner(const QString &className)
{
    return KitEOneInstError(className + QStringLiteral(":\rInvalid owner (<>TForm) or second instance on a form"));
}

KitEOneInstError KitEOneInstError::AlreadyOne(const QString &className)
{
    return KitEOneInstError(className + QStringLiteral(":\rAlready one ") + className
                            + QStringLiteral(" control in this project!"));
}
