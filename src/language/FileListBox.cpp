#include "language/FileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

QStringList ListFolderFiles(const QString &folder, const QString &mask)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    QDir dir(folder);
    if (!dir.exists())
        return out;
    QList<QRegularExpression> patterns;
    for (const QString &m : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = m.trimmed();
        if (t.isEmpty())
            continue;
        // "*.*" matches every name, also names without a dot.
        const QString glob = t == QStringLiteral("*.*") ? QStringLiteral("*") : t;
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(glob),
                                       QRegularExpression::CaseInsensitiveOption);
    }
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        if (std::any_of(patterns.cbegin(), patterns.cend(),
                        [&](const QRegularExpression &re) { return re.match(name).hasMatch(); }))
            out << name;
    }
    std::stable_sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

TFileListBox::TFileListBox(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("JvFileListBox2"));
}

void TFileListBox::setMask(const QString &mask)
{
    mask_ = mask;
    Update();
}

void TFileListBox::setDirectory(const QString &dir)
{
    dir_ = dir;
    Update();
}

void TFileListBox::Update()
{
    items_ = ListFolderFiles(dir_, mask_);
}
