#pragma once
// The main window's hidden file list box (JvFileListBox2): lists the files
// of one folder that match a mask, sorted by name without regard to case.
// The template loader uses it first, the profile loader then lists the
// profiles with it and leaves it on the profile folder with the mask
// "*.profil"; the profile editor takes the profile folder from its
// directory.

#include <QObject>
#include <QString>
#include <QStringList>

class TFileListBox : public QObject
{
    Q_OBJECT
public:
    explicit TFileListBox(QObject *parent = nullptr);

    QString Mask() const { return mask_; }
    void setMask(const QString &mask);
    QString Directory() const { return dir_; }
    void setDirectory(const QString &dir);
    // Lists the folder again.
    void Update();

    const QStringList &Items() const { return items_; }
    int Count() const { return int(items_.size()); }

private:
    QString mask_ = QStringLiteral("*.*");
    QString dir_;
    QStringList items_;
};
