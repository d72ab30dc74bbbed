#include "uikit/KitErrors.h"

EKitError::EKitError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

EKitReadError::EKitReadError() : EKitError(QStringLiteral("Stream-Lesefehler")) {}

EKitWriteError::EKitWriteError() : EKitError(QStringLiteral("Stream-Schreibfehler")) {}

EKitInvalidGraphic::EKitInvalidGraphic() : EKitError(QStringLiteral("Bitmap ist ungültig")) {}

EKitInvalidGraphic::EKitInvalidGraphic(const QString &message) : EKitError(message) {}
