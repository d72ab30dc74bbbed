/*
 * Gives the string list item its form properties and carries its lines in the binary item stream:
 * Flags marks a payload only when lines exist, SavePayload then writes them as one string section,
 * and LoadPayload reads that section back, turning each stored byte line into text. The list
 * container registers its own class when it is constructed.
 */
#include "uikit/KitStringList.h"

#include "uikit/KitSections.h"

KIT_IMPLEMENT_CLASS(TKitStringListItem)

void TKitStringListItem::DeclareProperties(TKitClassBuilder<TKitStringListItem> &c)
{
    c.String("Description", &TKitStringListItem::Description, &TKitStringListItem::SetDescription);
    c.Integer("Ident", &TKitStringListItem::Ident, &TKitStringListItem::SetIdent).Default(0);
}

TKitStringListItem::TKitStringListItem(QObject *Owner) : TKitListItem(Owner) {}

TKitStringListItem::~TKitStringListItem() = default;

quint8 TKitStringListItem::Flags() const
{
    quint8 flags = TKitListItem::Flags();
    if (!items_.isEmpty())
        flags |= ifPayload;
    return flags;
}

void TKitStringListItem::LoadPayload(QIODevice &Stream, quint8 Flags)
{
    QStringList lines;
    // This must agree with Flags and SavePayload: an item without lines writes no section, so
    // reading one here would consume the data that follows.
    if (Flags & ifPayload) {
        QByteArrayList stored;
        ReadStreamStrings(Stream, stored, Compressed());
        for (const QByteArray &line : stored)
            lines.append(KitBytesToText(line));
    }
    SetItems(lines);
}

void TKitStringListItem::SavePayload(QIODevice &Stream)
{
    if (items_.isEmpty())
        return;
    QByteArrayList stored;
    for (const QString &line : items_)
        stored.append(KitTextToBytes(line));
    WriteStreamStrings(Stream, stored, Compressed());
}

void TKitStringListItem::Assign(const TKitPersistent *Source)
{
    AssignItem<TKitStringListItem>(Source, [this](const TKitStringListItem &other) { SetItems(other.items_); });
}

KIT_IMPLEMENT_CLASS(TKitStringList)

TKitStringList::TKitStringList(QObject *Owner)
    : TKitCustomContainer(Owner, TKitStringListItem::StaticKitClass(), ckStringList)
{
    KitRegisterClass(StaticKitClass());
}
