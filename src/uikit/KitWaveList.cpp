/*
 * Wave list items keep one wave each and carry it as the item's stream payload. Flags sets
 * ifPayload exactly when the wave holds data, and SavePayload and LoadPayload follow that same
 * test, so an item reloaded from its own stream gets back the same wave, or an empty one.
 */
#include "uikit/KitWaveList.h"

#include "uikit/KitSections.h"

KIT_IMPLEMENT_CLASS(TKitWaveListItem)

void TKitWaveListItem::DeclareProperties(TKitClassBuilder<TKitWaveListItem> &c)
{
    c.String("Description", &TKitWaveListItem::Description, &TKitWaveListItem::SetDescription);
    c.Integer("Ident", &TKitWaveListItem::Ident, &TKitWaveListItem::SetIdent).Default(0);
    c.Object("Wave", [](const TKitWaveListItem *item) { return const_cast<TKitWaveListItem *>(item)->Wave(); })
        .NotStored();
}

TKitWaveListItem::TKitWaveListItem(QObject *Owner) : TKitListItem(Owner)
{
    // The wave's changes are reported through the item's change handler.
    wave_.OnChange = ChangeHandlerEvent();
}

// The handler set in the constructor is detached before wave_ itself is destroyed.
TKitWaveListItem::~TKitWaveListItem() { wave_.OnChange = nullptr; }

quint8 TKitWaveListItem::Flags() const
{
    quint8 flags = TKitListItem::Flags();
    if (!wave_.Empty())
        flags |= ifPayload;
    return flags;
}

void TKitWaveListItem::LoadPayload(QIODevice &Stream, quint8 Flags)
{
    if (Flags & ifPayload)
        ReadStreamWave(Stream, wave_, Compressed());
    else
        wave_.Clear();
}

void TKitWaveListItem::SavePayload(QIODevice &Stream)
{
    // Nothing is written for an empty wave, matching Flags, which then leaves ifPayload clear for
    // the reader.
    if (!wave_.Empty())
        WriteStreamWave(Stream, wave_, Compressed());
}

void TKitWaveListItem::Assign(const TKitPersistent *Source)
{
    // The header goes through AssignItem; the lambda adds the copy of the wave when the source is
    // a wave item.
    AssignItem<TKitWaveListItem>(Source, [this](const TKitWaveListItem &other) { wave_.Assign(&other.wave_); });
}

KIT_IMPLEMENT_CLASS(TKitWaveList)

TKitWaveList::TKitWaveList(QObject *Owner)
    : TKitCustomContainer(Owner, TKitWaveListItem::StaticKitClass(), ckWaveList)
{
    KitRegisterClass(StaticKitClass());
}
