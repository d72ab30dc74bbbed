#pragma once
// The documents and their saving: pages made, found, opened, saved, cleared and
// closed; the recent-files menu; the file browser's pop-up menu.  The main
// window's handlers forward here.

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class TEd_Child;
class TForm1;

class TDocumentController : public QObject
{
    Q_OBJECT
public:
    explicit TDocumentController(TForm1 *form);

    void setupDocuments();
    TEd_Child *NewChild(const QString &caption);
    TEd_Child *ActiveChild() const;
    QList<TEd_Child *> Pages() const;
    TEd_Child *OpenPath(const QString &path);
    void BuildReopenMenu();
    void Neue_SeiteExecute();
    void Open_FileExecute();
    void Save_FileExecute();
    void SaveAs_FileExecute();
    void Close_SeiteExecute();
    void Clear_SeiteExecute();
    void Close_all_ausser_ak_DateiExecute();
    void Close_All_sidesExecute();
    void setupFileBrowser();
    void ReopenClick(QAction *entry);

private:
    TForm1 *f_;
};
