// FTP "LIST" replies: any reply, decoded as the session decodes it, read
// with any date as today.
#include "FuzzSupport.h"

#include "base/Cp1252.h"
#include "ftp/FtpListing.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // Any day from 1969 on: recent dates carry no year, and 29 February
    // lies up to eight years back.
    const QDate today = QDate(1969, 1, 1).addDays(data[0] | (data[1] << 8));
    const QByteArray bytes = FuzzBytes(data + 2, size - 2);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString listing = utf8.decode(bytes);
    if (utf8.hasError())
        listing = Cp1252ToUnicode(bytes);

    // Lines end in CR LF, or in LF where the listing holds no CR LF; a lone
    // CR or LF may stand inside a name, the line end never does.
    const QString lineEnd = listing.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QStringList lines = listing.split(lineEnd);
    const QList<FtpListEntry> entries = FtpListing::parse(listing, today);
    FUZZ_CHECK(entries.size() <= lines.size());
    for (const FtpListEntry &e : entries) {
        FUZZ_CHECK(e.kind == FtpListEntry::Folder || e.kind == FtpListEntry::File);
        FUZZ_CHECK(!e.name.isEmpty() && !e.name.contains(lineEnd));
        FUZZ_CHECK(e.size >= 0);
        FUZZ_CHECK(e.date.isValid());
    }
    for (const QString &line : lines) {
        const FtpListEntry e = FtpListing::parseLine(line, today);
        if (e.kind == FtpListEntry::Other)
            continue;
        FUZZ_CHECK(line.endsWith(e.name));
    }
    return 0;
}
