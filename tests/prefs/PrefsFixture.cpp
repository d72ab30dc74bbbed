/*
 * Builds what the preferences tests share. It provides a fake host whose store starts from the
 * settings a missing settings file yields, whose highlighter is parsed from a small syntax, and
 * whose profile list reads "*.profil" files. Each store change is logged along with a copy of the
 * settings and the first group's colour at that moment, so tests can check what the pages would
 * then see. The file also has key-event helpers, and PrefsTest builds a fresh host and dialog per
 * test, dropping the dialog before the host it points at.
 */
#include "PrefsFixture.h"

#include "language/ColourProfiles.h"
#include "language/SyntaxFile.h"
#include "base/IniFile.h"
#include "base/SettingsIO.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

QStringList SmallSyntax()
{
    // The lines follow the layout of "Syntax.dat". The group "Leer" has neither colour nor list,
    // and the range "Kommentar" has an empty TO.
    return {
        QStringLiteral("[KEYWORD]"), QStringLiteral("NAME=Befehle"), QStringLiteral("COLOR=255"),
        QStringLiteral("BOLD=1"), QStringLiteral("LIST=IF,ELSE,ENDIF"),
        QStringLiteral("[KEYWORD]"), QStringLiteral("NAME=Sektionen"), QStringLiteral("COLOR=16711680"),
        QStringLiteral("ITALIC=1"), QStringLiteral("LIST=ITEMDEF,CHARDEF"),
        QStringLiteral("[KEYWORD]"), QStringLiteral("NAME=Eigenschaften"), QStringLiteral("COLOR=32768"),
        QStringLiteral("LIST=NAME,ID"),
        QStringLiteral("[KEYWORD]"), QStringLiteral("NAME=Leer"),
        QStringLiteral("[RANGE]"), QStringLiteral("NAME=Kommentar"), QStringLiteral("FROM=//"), QStringLiteral("TO="),
        QStringLiteral("COLOR=8421504"), QStringLiteral("ITALIC=1"),
        QStringLiteral("[RANGE]"), QStringLiteral("NAME=Text"), QStringLiteral("FROM=\""), QStringLiteral("TO=\""),
        QStringLiteral("COLOR=128"),
        QStringLiteral("[RANGE]"), QStringLiteral("NAME=Ausdruck"), QStringLiteral("FROM=<"), QStringLiteral("TO=>"),
        QStringLiteral("COLOR=8388736"), QStringLiteral("UNDERLINE=1"),
    };
}

FakePrefsHost::FakePrefsHost()
{
    // Loaded first, because the parse below takes the background colour from Live.
    Store.load(DefaultSettings());
    auto root = std::make_unique<TSynRange>();
    TSynInfo info;
    QStringList messages;
    ParseSyntaxLines(SmallSyntax(), *root, info, messages, Live.Hintergrundfarbe);
    Syn.SetRules(std::move(root));
    Files.setMask(QStringLiteral("*.profil"));
    Files.setDirectory(ProfileFolder());
    // The lambda runs on each change the store announces. It records the call and copies the
    // settings and group 0's foreground at that moment, or 0 when there is no group 0.
    QObject::connect(&Store, &TSettingsStore::changed, [this] {
        Calls << QStringLiteral("changed");
        SettingsAtPages = Live;
        FirstGroupColorAtPages = Syn.SymbolGroup(0) ? Syn.SymbolGroup(0)->Attributes->Foreground : 0;
    });
}


TSettings DefaultSettings()
{
    // The temporary directory is empty, so no settings file exists, and the reader fills s with
    // its defaults. The window values are discarded.
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Pendrake.ini")));
    TSettings s;
    TWindowValues w;
    SettingsIO(ini).read(s, w, false);
    return s;
}

QStringList lines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    // Both events carry the same key, modifiers and text, and sendEvent delivers them at once.
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

void typeText(QWidget *w, const QString &text)
{
    // Qt's key codes for letters are the upper-case codes, while the event text keeps the
    // character as typed.
    for (QChar c : text)
        pressKey(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

void PrefsTest::SetUp()
{
    host_ = std::make_unique<FakePrefsHost>();
    dlg_ = std::make_unique<TPrefsscreen>();
    dlg_->setHost(host_.get());
}

void PrefsTest::TearDown()
{
    // The dialog holds a raw pointer to the host, so the dialog must go first.
    dlg_.reset();
    host_.reset();
}

void PrefsTest::open()
{
    // Fill copies the host's values into the controls before the dialog shows.
    dlg_->Fill();
    dlg_->show();
    QApplication::processEvents();
}
