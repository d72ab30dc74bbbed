#pragma once
// Generated scripts for the big-script benchmarks: sections of the common
// kinds with triggers, nested blocks, DORAND groups and German comments,
// indented with tabs (so the re-indent rewrites most lines), UTF-8, CR LF.
// About 21 bytes per line: 600,000 lines make some 12.6 MB.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace BigScript {

// `lines` lines (at least), ending in "[EOF]".  With `faulty` every section
// carries an IF without ENDIF, so that a check finds one fault per section
// (600,000 lines: about 46,000 findings).
inline QByteArray make(int lines, bool faulty = false)
{
    static const char *const kinds[] = {"ITEMDEF", "CHARDEF", "FUNCTION", "TYPEDEF", "DEFNAME", "DIALOG",
                                        "SPAWN",   "EVENTS",  "REGIONTYPE", "SKILLMENU", "TEMPLATE"};
    QByteArray b;
    b.reserve(qsizetype(lines) * 23 + 64);
    int n = 0;
    int count = 0;
    auto line = [&](const QByteArray &text) {
        b += text;
        b += "\r\n";
        ++count;
    };
    while (count < lines - 1) {
        const QByteArray id = QByteArray::number(n);
        if (faulty) {
            line("[ITEMDEF i_f_" + id + "]");
            line("NAME=Fehlerhaftes Ding " + id);
            line("ON=@Click");
            line("\tIF (<SRC.ISGM>) && (<SRC.DISTANCE> < 5)");
            line("\t\tSAY Hallo und willkommen");
            line("\tELSE");
            line("\t\tSAY Tsch\xC3\xBC\xC3\x9F und auf Wiedersehen");
            line("\tRETURN 1");
            line("ON=@DClick");
            line("\tFOR 3");
            line("\t\tSAY <LOCAL._FOR> von drei Runden");
            line("\tENDFOR");
            line("");
        } else {
            line("[" + QByteArray(kinds[n % 11]) + " x_" + id + "]");
            line("// Gr\xC3\xB6\xC3\x9F" "e und Gewicht von Ding " + id + " (bitte nicht \xC3\xA4ndern)");
            line("DEFNAME=x_" + id);
            line("ID=0eed");
            line("NAME=Ding Nummer " + id);
            line("TYPE=t_normal");
            line("RESOURCES=10 i_ingot_iron, 5 i_board // Baustoffe");
            line("ON=@Click");
            line("\tSRC.SYSMESSAGE @0481 Willkommen bei Ding Nummer " + id);
            line("\tIF (<SRC.ISGM>) && (<SRC.DISTANCE> < 5)");
            line("\t\tFORITEMS 5");
            line("\t\t\tSRC.SYSMESSAGE @0481 Du hast <NAME> benutzt.");
            line("\t\tENDFOR");
            line("\tELSE");
            line("\t\tWHILE (<LOCAL.I> < 3)");
            line("\t\t\tLOCAL.I += 1 // Z\xC3\xA4hler");
            line("\t\tENDWHILE");
            line("\tENDIF");
            line("ON=@DClick");
            line("\tDORAND 3");
            line("\t\tSAY Ein Wort von Ding " + id);
            line("\t\tBEGIN");
            line("\t\t\tSAY Noch ein Wort");
            line("\t\tEND");
            line("\t\tSAY Das letzte Wort");
            line("\tENDDO");
            line("\tRETURN 1");
            line("");
        }
        ++n;
    }
    line("[EOF]");
    return b;
}

// One line of `bytes` bytes (words and the odd bracket), no line break.
inline QByteArray singleLine(qsizetype bytes)
{
    QByteArray b;
    b.reserve(bytes);
    static const char word[] = "SRC.SAY <NAME> [x] // gro\xC3\x9F ";
    while (b.size() < bytes)
        b += word;
    b.truncate(bytes);
    return b;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace BigScript
