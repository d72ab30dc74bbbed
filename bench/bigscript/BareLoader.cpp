// The anchor of the big-script benchmarks: a bare QScintilla window that
// only loads the file (UTF-8, the page's font) and lets the user type.
//
//   bench_bare_loader <scenario> <file> [<second file>]
//   bench_bare_loader serve <file>

#include "Probe.h"

#include <QFile>
#include <QFont>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;

    QsciScintilla editor;
    editor.setUtf8(true);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    editor.setFont(font);
    editor.resize(1000, 700);
    editor.show();
    editor.setFocus();

    Probe::Target t;
    t.open = [&](const QString &path) -> QsciScintilla * {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        const QByteArray bytes = f.readAll();
        editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                             bytes.constData());
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        editor.SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
        editor.setFocus();
        return &editor;
    };
    // "serve": the window with the file, driven from outside like a program
    // a user started (bench_bigscript types into it through the X server).
    if (args.at(0) == QLatin1String("serve")) {
        editor.setWindowTitle(QStringLiteral("bare QScintilla"));
        if (!t.open(args.at(1)))
            return 3;
        return app.exec();
    }
    return Probe::run(args.at(0), args.mid(1), t) ? 0 : 3;
}
