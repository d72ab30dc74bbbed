#pragma once
// The string list: one list of lines per item.
//
// A string item's payload in the item stream, present when it holds lines
// (flag ifPayload): a section of the lines, each followed by carriage
// return and line feed.

#include "uikit/KitContainers.h"

#include <QStringList>

class TKitStringListItem : public TKitListItem
{
    Q_OBJECT
    KIT_CLASS(TKitStringListItem, TKitListItem)
public:
    explicit TKitStringListItem(QObject *Owner = nullptr);
    ~TKitStringListItem() override;

    // Description and Ident are form properties; the lines travel inside
    // "Internal" only.
    static void DeclareProperties(TKitClassBuilder<TKitStringListItem> &c);

    const QStringList &Items() const { return items_; }
    void SetItems(const QStringList &Value) { SetAndChange(items_, Value); }
    // Takes only the lines of any string list.
    void AssignStrings(const QStringList &Lines) { SetItems(Lines); }

    void Clear() override { SetItems(QStringList()); }
    bool IsEmpty() const override { return items_.isEmpty(); }
    quint8 Flags() const override;

    // From a string item: header and lines.
    void Assign(const TKitPersistent *Source) override;

protected:
    // An item stream without payload clears the lines.
    void LoadPayload(QIODevice &Stream, quint8 Flags) override;
    void SavePayload(QIODevice &Stream) override;

private:
    QStringList items_;
};

class TKitStringList : public TKitCustomContainer
{
    Q_OBJECT
    KIT_CLASS(TKitStringList, TKitCustomContainer)
public:
    explicit TKitStringList(QObject *Owner = nullptr);

    TKitStringListItem *StringItem(int Index) const { return static_cast<TKitStringListItem *>(Item(Index)); }
};
