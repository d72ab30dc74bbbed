// The data files we ship beside the program: each loads the way its loader
// takes it, without a message, and the files agree with each other (every
// keyword group has its style in every profile, the word lists offer the
// highlighter's words, every completion shortcut and hint can be reached).

#include "base/IniFile.h"
#include "base/Strings.h"
#include "language/ColourProfiles.h"
#include "language/CompletionLogic.h"
#include "language/DataFiles.h"
#include "language/ScriptTemplates.h"
#include "language/SyntaxFile.h"
#include "language/WordLists.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString shipped(const QString &name)
{
    return QDir(QStringLiteral(PENDRAKE_SOURCE_DATA_DIR)).filePath(name);
}

QStringList shippedLines(const QString &name)
{
    QStringList lines;
    EXPECT_TRUE(ReadDataFileLines(shipped(name), lines)) << name.toStdString();
    return lines;
}

const TSyntaxLoadResult &shippedSyntax()
{
    static const TSyntaxLoadResult r = LoadSyntaxDefinition(shipped(QStringLiteral("Syntax.dat")), 0xFFFFFF);
    return r;
}

// Every keyword (lower case) with the index of the first group naming it.
QHash<QString, int> keywordGroups()
{
    QHash<QString, int> words;
    const TSyntaxLoadResult &r = shippedSyntax();
    if (!r.Root)
        return words;
    for (size_t g = 0; g < r.Root->SymbolGroups.size(); ++g) {
        for (const QString &k : r.Root->SymbolGroups[g]->KeywordsList) {
            if (!words.contains(k))
                words.insert(k, int(g));
        }
    }
    return words;
}

// A keyword the all-in-one list should offer: a word of letters, digits and
// "_", or a trigger ("@" and such a word).  Operators and dotted forms such
// as serv.log (whose parts are words of their own) are left out.
bool isWordKeyword(const QString &k)
{
    static const QRegularExpression word(QStringLiteral("^@?[a-z_][a-z0-9_]*$"));
    return word.match(k).hasMatch();
}

// The word a completion value or a template's header line begins with:
// "[ITEMDEF i_x]" gives itemdef, "STRLEN(" strlen, "@Create" @create.
QString leadingWord(QString s)
{
    s = TrimBlanksAndControls(s);
    if (s.startsWith(QLatin1Char('[')))
        s = s.mid(1);
    static const QRegularExpression word(QStringLiteral("^@?[A-Za-z0-9_]+"));
    return word.match(s).captured(0).toLower();
}

} // namespace

TEST(ShippedData, EveryFileReadsAsPlainText)
{
    QDirIterator it(QStringLiteral(PENDRAKE_SOURCE_DATA_DIR),
                    {QStringLiteral("*.dat"), QStringLiteral("*.txt"), QStringLiteral("*.profil")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        ++files;
        QStringList lines;
        ASSERT_TRUE(ReadDataFileLines(file, lines)) << file.toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            for (const QChar c : lines.at(i)) {
                // No control character but the tab; no byte the text codec
                // could not turn into a character of its own.
                const bool bad = (c.unicode() < 32 && c != QLatin1Char('\t')) || c.isSurrogate()
                                 || c == QChar::ReplacementCharacter;
                ASSERT_FALSE(bad) << file.toStdString() << " line " << i + 1;
            }
        }
    }
    EXPECT_GE(files, 8);
}

TEST(ShippedData, SyntaxLoadsWithoutMessagesAndEachWordHasOneGroup)
{
    const TSyntaxLoadResult &r = shippedSyntax();
    ASSERT_TRUE(r.Root);
    EXPECT_TRUE(r.Messages.isEmpty()) << r.Messages.join(QLatin1Char('\n')).toStdString();
    QSet<QString> names;
    QHash<QString, QString> owner;   // word -> name of the group that lists it
    for (const auto &g : r.Root->SymbolGroups) {
        // The preferences dialog lists the groups by name.
        EXPECT_FALSE(g->Name.trimmed().isEmpty());
        EXPECT_FALSE(names.contains(g->Name)) << "group name twice: " << g->Name.toStdString();
        names.insert(g->Name);
        EXPECT_FALSE(g->KeywordsList.isEmpty()) << g->Name.toStdString();
        const QStringList &words = g->KeywordsList;   // sorted
        for (int i = 0; i < words.size(); ++i) {
            // An empty entry comes from a stray comma.
            EXPECT_FALSE(words.at(i).isEmpty()) << g->Name.toStdString() << " has an empty keyword";
            if (i > 0) {
                EXPECT_NE(words.at(i).toStdString(), words.at(i - 1).toStdString())
                    << g->Name.toStdString() << " lists " << words.at(i).toStdString() << " twice";
            }
            // The highlighter colours a word with the first group that lists
            // it, so a word in a second group would never show that colour.
            const auto seen = owner.constFind(words.at(i));
            EXPECT_TRUE(seen == owner.constEnd() || seen.value() == g->Name)
                << words.at(i).toStdString() << " is in " << seen.value().toStdString() << " and in "
                << g->Name.toStdString();
            owner.insert(words.at(i), g->Name);
        }
    }
}

TEST(ShippedData, EveryGroupAndRangeHasItsStyleInEveryProfile)
{
    const TSyntaxLoadResult &r = shippedSyntax();
    ASSERT_TRUE(r.Root);
    const int groups = int(r.Root->SymbolGroups.size());
    const int ranges = int(r.Root->Ranges.size());
    const QString folder = shipped(QStringLiteral("Profile"));
    const int n = CountProfileFiles(folder);
    ASSERT_GE(n, 1);
    // Numbered 0 to n-1 without a gap: the profile box offers exactly these.
    EXPECT_EQ(NextProfileNumber(folder), n);
    const QStringList keys = {QStringLiteral("COLOR_%1"), QStringLiteral("BOLD_%1"), QStringLiteral("ITALIC_%1"),
                              QStringLiteral("UNDERLINE_%1")};
    for (int p = 0; p < n; ++p) {
        const QString file = ProfileFileName(folder, p);
        const TIniFile ini(file);
        EXPECT_NE(ReadProfileName(file), QStringLiteral("unbekannt")) << p;
        for (const auto &[section, count] : {std::pair{QStringLiteral("KEYWORD"), groups},
                                             std::pair{QStringLiteral("RANGE"), ranges}}) {
            for (int i = 0; i < count; ++i) {
                for (const QString &key : keys) {
                    bool ok = false;
                    ini.ReadString(section, key.arg(i), QString()).toInt(&ok);
                    EXPECT_TRUE(ok) << "profile " << p << " [" << section.toStdString() << "] "
                                    << key.arg(i).toStdString();
                }
            }
            // No style for a group or range that is not there: it would
            // belong to whatever block is added next.
            EXPECT_FALSE(ini.ValueExists(section, QStringLiteral("COLOR_%1").arg(count)))
                << "profile " << p << " [" << section.toStdString() << "]";
        }
    }
}

TEST(ShippedData, HintGroupsLoadAndEveryEntryShowsItsText)
{
    const QStringList lines = shippedLines(QStringLiteral("Hint.dat"));
    THint h;
    ParseHintLines(lines, h);
    ASSERT_GE(h.GroupCount, 0);
    const QHash<QString, int> keywords = keywordGroups();
    QSet<QString> letters;
    for (int g = 0; g <= h.GroupCount; ++g) {
        const QString trigger = h.Letters.at(g);
        ASSERT_EQ(trigger.size(), 1) << g;
        EXPECT_FALSE(letters.contains(trigger)) << "two groups for " << trigger.toStdString();
        letters.insert(trigger);
        EXPECT_FALSE(h.Keywords.at(g).isEmpty()) << trigger.toStdString();
        QSet<QString> seen;
        for (int i = 0; i < h.Keywords.at(g).size(); ++i) {
            const QString word = h.Keywords.at(g).at(i);
            const std::string where = h.Texts.at(g).at(i).toStdString();
            ASSERT_FALSE(word.isEmpty()) << where;
            // Only the first entry of a word is ever shown.
            EXPECT_FALSE(seen.contains(word.toUpper())) << where;
            seen.insert(word.toUpper());
            EXPECT_TRUE(keywords.contains(word.toLower())) << "not a keyword: " << where;
            // Typing the word and the trigger character shows the text: the
            // parameters and each "&(...)" line, nothing left of the syntax.
            const QString typed = QStringLiteral("   ") + word.toLower() + trigger;
            QString text;
            ASSERT_TRUE(WordHintText(typed, int(typed.size()) + 1, h.Keywords.at(g), h.Texts.at(g), trigger, &text))
                << where;
            EXPECT_FALSE(text.contains(QLatin1Char('&'))) << where;
            const QStringList shown = text.split(QLatin1Char('\n'));
            EXPECT_EQ(shown.size(), h.Texts.at(g).at(i).count(QLatin1Char('&')) + 1) << where;
            for (const QString &l : shown)
                EXPECT_FALSE(l.trimmed().isEmpty()) << where;
        }
    }
    // Functions after "(", properties after "=".
    EXPECT_TRUE(letters.contains(QStringLiteral("(")));
    EXPECT_TRUE(letters.contains(QStringLiteral("=")));
}

TEST(ShippedData, AllInOneOffersTheHighlightersWords)
{
    const QStringList lines = shippedLines(QStringLiteral("AllInOne.dat"));
    QStringList keys, values;
    for (const QString &l : lines) {
        EXPECT_TRUE(l.contains(QLatin1Char(':'))) << l.toStdString();
        AddAllInOneLine(l, keys, values);
    }
    const QHash<QString, int> keywords = keywordGroups();
    QSet<QString> offered;
    QSet<QString> seenKeys;
    for (int i = 0; i < keys.size(); ++i) {
        const std::string where = lines.at(i).toStdString();
        // The chosen key is looked up by its text: each must be there once.
        EXPECT_FALSE(seenKeys.contains(keys.at(i))) << where;
        seenKeys.insert(keys.at(i));
        EXPECT_FALSE(values.at(i).isEmpty()) << where;
        const QString word = leadingWord(values.at(i));
        EXPECT_TRUE(keywords.contains(word)) << "not a keyword: " << where;
        // The key names what it inserts.
        EXPECT_EQ(leadingWord(keys.at(i)), word) << where;
        offered.insert(word);
    }
    for (auto it = keywords.cbegin(); it != keywords.cend(); ++it) {
        if (isWordKeyword(it.key())) {
            EXPECT_TRUE(offered.contains(it.key())) << "not offered: " << it.key().toStdString();
        }
    }
}

TEST(ShippedData, QuickInsertAndTemplatesReachEveryShortcut)
{
    const QStringList quick = shippedLines(QStringLiteral("QuickInsert.dat"));
    ASSERT_FALSE(quick.isEmpty());
    EXPECT_FALSE(quick.first().startsWith(QLatin1Char('=')));
    const TTemplateFolder templates = LoadTemplateFolder(shipped(QStringLiteral("Template")));
    EXPECT_TRUE(templates.Errors.isEmpty()) << templates.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(templates.Loaded.size(), templates.Files.size());
    for (int i : templates.Loaded) {
        EXPECT_NE(templates.Captions.at(i), QStringLiteral("Unbekannt")) << templates.Files.at(i).toStdString();
        EXPECT_FALSE(templates.Texts.at(i).trimmed().isEmpty()) << templates.Files.at(i).toStdString();
    }
    // The list the loader builds: the file, then the templates' entries.
    const QStringList list = quick + templates.QuickInsert;
    const QHash<QString, int> keywords = keywordGroups();
    QSet<QString> shortcuts;
    for (int i = 0; i < list.size(); ++i) {
        const QString &l = list.at(i);
        if (l.startsWith(QLatin1Char('='))) {
            // A section header inserted names a section kind we colour.
            if (l.startsWith(QStringLiteral("=["))) {
                EXPECT_TRUE(keywords.contains(leadingWord(l.mid(1)))) << l.toStdString();
            }
            continue;
        }
        // A shortcut: once only (the first entry would hide a second one),
        // with text to insert.
        EXPECT_FALSE(l.trimmed().isEmpty()) << "line " << i + 1;
        EXPECT_FALSE(shortcuts.contains(l.toLower())) << "shortcut twice: " << l.toStdString();
        shortcuts.insert(l.toLower());
        ASSERT_LT(i + 1, list.size()) << l.toStdString();
        EXPECT_TRUE(list.at(i + 1).startsWith(QLatin1Char('='))) << l.toStdString();
        QString text;
        EXPECT_TRUE(QuickInsertText(list, l, &text)) << l.toStdString();
    }
    for (const QString &body : templates.Texts) {
        for (const QString &l : body.split(QStringLiteral("\r\n"))) {
            if (l.startsWith(QLatin1Char('['))) {
                EXPECT_TRUE(keywords.contains(leadingWord(l))) << l.toStdString();
            }
        }
    }
}

TEST(ShippedData, DefnamesSitUnderTheirPrefix)
{
    const QStringList lines = shippedLines(QStringLiteral("Defnames.dat"));
    QStringList insert, display;
    QString prefix;
    QSet<QString> seen;
    for (const QString &l : lines) {
        if (l.isEmpty())
            continue;
        if (l.startsWith(QLatin1Char('['))) {
            EXPECT_TRUE(l.endsWith(QLatin1Char(']'))) << l.toStdString();
            EXPECT_FALSE(seen.contains(l)) << l.toStdString();
            seen.insert(l);
            prefix = l.mid(1, l.size() - 2);
        } else {
            // The list opens on the prefix typed and shows what begins
            // with it, so a name under another prefix is never offered.
            EXPECT_TRUE(l.startsWith(prefix)) << l.toStdString() << " under [" << prefix.toStdString() << "]";
            EXPECT_FALSE(seen.contains(l)) << l.toStdString() << " twice";
            seen.insert(l);
            EXPECT_EQ(l, l.trimmed()) << l.toStdString();
        }
        AddDefnameLine(l, insert, display);
    }
    EXPECT_FALSE(insert.isEmpty());
    EXPECT_GT(display.size(), insert.size());
}
