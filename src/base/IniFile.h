#pragma once
// An INI file with the semantics of the Windows profile-string functions:
//  - section and key names are compared without regard to case; blanks
//    around names and values are ignored; a value in a matching pair of
//    single or double quotes loses the quotes;
//  - a missing file, section or key reads as the caller's default;
//  - strings are read up to 2047 characters; integers are decimal or
//    hexadecimal after "$", "x" or "0x", anything else reads as the default;
//    Booleans are integers, any value but 0 is true, written as "1"/"0";
//  - a value is written so that it reads back unchanged (but for line ends
//    and NUL characters inside it, which become blanks; a section or key
//    name holding a NUL is not written): in double quotes when it has blanks
//    or control characters at its ends or a pair of quotes around it;
//  - every write goes to the file at once and changes only its own line:
//    an existing key's line is replaced in place, a new key is added at the
//    end of its section, a new section at the end of the file, so unknown
//    keys, their order, comments and blank lines survive;
//  - the file is read with the program's one text rule (base/TextCodec.h:
//    a byte-order mark or valid UTF-8 make it UTF-8, otherwise it is
//    Windows-1252; CR LF, LF and a lone CR end a line) and written back in
//    the encoding it was read with, with CR LF line ends; in UTF-8 instead
//    when Windows-1252 lacks a character of it, and in UTF-8 with the
//    byte-order mark when its Windows-1252 or UTF-8 bytes would read back
//    as other text;
//  - besides, as the profile functions do, a file starting with the UTF-16
//    byte-order mark (little- or big-endian, as Windows editors save it) is
//    read as UTF-16 and written back in it, mark and byte order kept;
//  - a file that holds no such text (a NUL character: UTF-16 without its
//    mark, UTF-32, binary data; UTF-16 of an odd length), that is larger
//    than MaxFileSize or that cannot be read reads as empty and is never
//    written (Unreadable()), so no write turns it into a mix of encodings.
// A write replaces the file through a temporary file and a rename, so a
// failure never leaves a half-written file; it returns false.

#include "base/TextCodec.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TIniFile
{
public:
    static constexpr int MaxStringLength = 2047;
    // Larger files are no settings file: they read as empty and are not
    // written.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return fileName_; }

    QString ReadString(const QString &section, const QString &ident, const QString &def) const;
    int32_t ReadInteger(const QString &section, const QString &ident, int32_t def) const;
    bool ReadBool(const QString &section, const QString &ident, bool def) const;

    bool WriteString(const QString &section, const QString &ident, const QString &value);
    bool WriteInteger(const QString &section, const QString &ident, int32_t value);
    bool WriteBool(const QString &section, const QString &ident, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    // Key names of a section in file order; section names of the file.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;

    bool DeleteKey(const QString &section, const QString &ident);
    bool EraseSection(const QString &section);

    // True once any write of this object has failed.
    bool WriteFailed() const { return writeFailed_; }
    // True when the file is larger than MaxFileSize (and so reads as empty
    // and is never written).
    bool TooLarge() const { return stamp().size > MaxFileSize; }
    // True when the file is there but holds no text this class reads, or is
    // too large, or cannot be read: it reads as empty and every write to it
    // fails.
    bool Unreadable() const { return !content().readable; }

    // Between BeginUpdate and EndUpdate the writes change the file's lines in
    // memory and EndUpdate puts them to disk in one go (one rename instead of
    // one per key).  Reads in between see the pending values.  EndUpdate
    // returns false when the file could not be written.
    void BeginUpdate();
    bool EndUpdate();

private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        QString text;   // the line as in the file, without line end
        QString name;   // section or key name, trimmed
        QString value;  // key value, trimmed
    };
    struct Content {
        std::vector<Line> lines;
        TextEncoding encoding = TextEncoding::Ansi;
        TextCodec::Utf16 utf16 = TextCodec::Utf16::None;   // UTF-16 with the mark in this order
        bool readable = true;   // false: the file is there but is not to be written
    };
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &o) const
        {
            return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
        }
    };

    static Line parseLine(const QString &text);
    Stamp stamp() const;
    const Content &content() const;
    // Index of the section header line, or -1; `end` receives the index one
    // past the section's last line.
    int findSection(const Content &c, const QString &section, int *end = nullptr) const;
    int findKey(const Content &c, const QString &section, const QString &ident) const;
    // False (and the write failed) when the file must not be written.
    bool writable(const Content &c);
    bool save(Content c);

    QString fileName_;
    mutable Content cache_;
    mutable Stamp cacheStamp_;
    mutable bool cacheValid_ = false;
    bool writeFailed_ = false;
    int updateDepth_ = 0;
    bool pending_ = false;
    Content pendingContent_;
};
