/*
 * Implements the item containers: a kind table that maps each list kind to its extension and
 * signature, list items that stream a flags header followed by a subclass payload, and a container
 * that owns a vector of items and streams them with an optional table of positions. An item and
 * its container point at each other, and the item's destructor unlinks it through removeItem,
 * which is how Clear and the container's destructor empty the vector. Item changes reach the
 * container's OnChange through ItemChanged unless either side is updating. The free file functions
 * wrap a container stream in a file that starts with a short-string signature, and can load a
 * single item by seeking to its stored position.
 */
#include "uikit/KitContainers.h"

#include "uikit/KitErrors.h"
#include "uikit/KitSections.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

struct KindInfo {
    const char *extension;
    const char *signature;
};

// Indexed by kind number, so the order must follow TKitContainerKind; ckUnknown (6) has no entry
// and knownKind rejects it.
constexpr KindInfo Kinds[KitContainerKindCount] = {
    {"iml", "KITIML30"}, {"bmp", "KITBML30"}, {"wav", "KITWVL30"},
    {"txt", "KITSLL30"}, {"*", "KITGLL50"},   {"rtf", "KITRTL50"},
};

bool knownKind(int kind) { return kind >= 0 && kind < KitContainerKindCount; }

} // namespace

QString ContainerFileExtension(int Kind, bool WithDot)
{
    if (!knownKind(Kind))
        return QString();
    const QString extension = QString::fromLatin1(Kinds[Kind].extension);
    return WithDot ? QLatin1Char('.') + extension : extension;
}

QByteArray ContainerSignature(int Kind)
{
    return knownKind(Kind) ? QByteArray(Kinds[Kind].signature) : QByteArray();
}

quint8 SavePixelFormatFlags(TKitSavePixelFormat Format)
{
    switch (Format) {
    case spfMono:
        return ifMono;
    case spf4bit:
        return if4bit;
    case spf8bit:
        return if8bit;
    default:
        return 0;
    }
}

// The tests run in priority order, so flags 0x50 (ifMono and if8bit) give spfMono; no format bit
// gives spfDefault.
TKitSavePixelFormat SavePixelFormatOfFlags(quint8 Flags)
{
    if (Flags & ifMono)
        return spfMono;
    if (Flags & if4bit)
        return spf4bit;
    if (Flags & if8bit)
        return spf8bit;
    return spfDefault;
}

// Latin-1 maps each byte 0..255 to one character, so bytes turned into text by KitBytesToText come
// back here unchanged; characters above U+00FF have no one-byte form and Qt replaces them.
QByteArray KitTextToBytes(const QString &Text) { return Text.toLatin1(); }

QString KitBytesToText(const QByteArray &Bytes) { return QString::fromLatin1(Bytes); }

// ---------------------------------------------------------------------------
// TKitListItem

KIT_IMPLEMENT_CLASS(TKitListItem)

TKitListItem::TKitListItem(QObject *Owner) : TKitCustomComponent(Owner) {}

TKitListItem::~TKitListItem()
{
    if (container_)
        container_->removeItem(this);
}

// Compressed with description "A" and ident 0 gives 0x03, and the ident is then not written, so it
// reads back as 0.
quint8 TKitListItem::Flags() const
{
    quint8 flags = 0;
    if (compressed_)
        flags |= ifCompressed;
    if (!description_.isEmpty())
        flags |= ifDescription;
    if (ident_ != 0)
        flags |= ifIdent;
    return flags;
}

quint8 TKitListItem::ReadItemHeader(QIODevice &Stream)
{
    const quint8 flags = ReadStreamByte(Stream);
    // Each optional field is read only when its bit is set and reset otherwise, so a loaded item
    // keeps nothing from its previous header.
    SetCompressed(flags & ifCompressed);
    SetDescription((flags & ifDescription) ? KitBytesToText(ReadStreamShortString(Stream)) : QString());
    SetIdent((flags & ifIdent) ? quint16(ReadStreamInteger(Stream)) : 0);
    return flags;
}

void TKitListItem::WriteItemHeader(QIODevice &Stream)
{
    const quint8 flags = Flags();
    WriteStreamByte(Stream, flags);
    if (flags & ifDescription)
        WriteStreamShortString(Stream, KitTextToBytes(description_));
    if (flags & ifIdent)
        WriteStreamInteger(Stream, ident_);
}

void TKitListItem::LoadFromStream(QIODevice &Stream)
{
    // The header is read as the argument of LoadPayload, so it is consumed before the payload and
    // its flags steer how the payload is read.
    WithinUpdate([&] { LoadPayload(Stream, ReadItemHeader(Stream)); }, true);
}

void TKitListItem::SaveToStream(QIODevice &Stream)
{
    WriteItemHeader(Stream);
    SavePayload(Stream);
}

void TKitListItem::Change()
{
    // While the item is updating, as inside WithinUpdate during a load, changes are held back here
    // instead of reaching the container on every setter.
    if (Updating())
        return;
    TKitCustomComponent::Change();
    if (container_)
        container_->ItemChanged(this);
}

void TKitListItem::SetParentComponent(TKitComponent *Parent)
{
    // Only a container parent adopts the item; any other parent is ignored.
    if (auto *container = dynamic_cast<TKitCustomContainer *>(Parent))
        container->Add(this);
}

void TKitListItem::DefineProperties(TKitFiler &Filer)
{
    TKitCustomComponent::DefineProperties(Filer);
    // The trailing true marks the property as always stored, so the form holds the full item
    // stream even for an empty item.
    Filer.DefineBinaryProperty(
        QStringLiteral("Internal"), [this](QIODevice &in) { LoadFromStream(in); },
        [this](QIODevice &out) { SaveToStream(out); }, true);
}

void TKitListItem::AssignHeader(const TKitListItem &Source)
{
    SetCompressed(Source.compressed_);
    SetDescription(Source.description_);
    SetIdent(Source.ident_);
}

// ---------------------------------------------------------------------------
// TKitCustomContainer

KIT_IMPLEMENT_CLASS(TKitCustomContainer)

void TKitCustomContainer::DeclareProperties(TKitClassBuilder<TKitCustomContainer> &c)
{
    c.Boolean("DefaultCompressed", &TKitCustomContainer::DefaultCompressed,
              &TKitCustomContainer::SetDefaultCompressed)
        .Default(false);
}

TKitCustomContainer::TKitCustomContainer(QObject *Owner, const TKitClass &ItemClass, TKitContainerKind Kind)
    : TKitBaseController(Owner), itemClass_(&ItemClass), kind_(Kind)
{
    KitRegisterClass(ItemClass);
}

TKitCustomContainer::~TKitCustomContainer()
{
    Destroying();
    // Each delete runs the item's destructor, which calls removeItem and drops the entry, so the
    // loop ends once the vector is empty.
    while (!items_.empty())
        delete items_.back();  // removes itself
}

TKitListItem *TKitCustomContainer::Item(int Index) const
{
    return Index >= 0 && Index < int(items_.size()) ? items_[size_t(Index)] : nullptr;
}

int TKitCustomContainer::IndexOf(const TKitListItem *Item) const
{
    const auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

int TKitCustomContainer::Add(TKitListItem *Item)
{
    // A new item comes from the item class; if that class creates something that is not a
    // TKitListItem, it is deleted and the call throws.
    if (!Item) {
        TKitPersistent *made = itemClass_->Create(this);
        Item = dynamic_cast<TKitListItem *>(made);
        if (!Item) {
            delete made;
            throw EKitInvalidOperation(KitMessages::ClassNotFound().arg(itemClass_->Name()));
        }
    } else if (Item->container_ == this) {
        return IndexOf(Item);
    } else if (Item->container_) {
        Item->container_->removeItem(Item);
    }
    Item->container_ = this;
    items_.push_back(Item);
    // Returns the index of the appended item, e.g. 2 after appending to a list of two.
    Change();
    return int(items_.size()) - 1;
}

void TKitCustomContainer::removeItem(TKitListItem *Item)
{
    const auto it = std::find(items_.begin(), items_.end(), Item);
    if (it == items_.end())
        return;
    // Clearing the back pointer means a later destruction of the item does not call back into this
    // container.
    Item->container_ = nullptr;
    items_.erase(it);
}

void TKitCustomContainer::Clear()
{
    while (!items_.empty())
        delete items_.back();
    Change();
}

void TKitCustomContainer::ItemChanged(TKitListItem *Item)
{
    if (Updating() || IsLoading() || !OnChange)
        return;
    // The handler is called through a copy, so a handler that reassigns OnChange does not affect
    // the running call.
    const TKitNotifyEvent handler = OnChange;
    handler(Item);
}

void TKitCustomContainer::ReadItems(QIODevice &Stream, bool HasOffsets)
{
    BeginUpdate();
    try {
        Clear();
        const qint32 count = ReadStreamInteger(Stream);
        // A negative count rejects the stream before any item is made.
        if (count < 0)
            throw EKitReadError();
        // The table is read and dropped because the items follow in sequence; count*4 is computed
        // in 64 bits.
        if (HasOffsets && count >= 1)
            ReadStreamBytes(Stream, qint64(count) * 4);
        for (qint32 i = 0; i < count; ++i) {
            TKitListItem *item = Item(Add());
            try {
                item->LoadFromStream(Stream);
            } catch (...) {
                // The half-read item is deleted, which unlinks it, so only items read completely
                // remain.
                delete item;
                throw;
            }
        }
    } catch (...) {
        // The update is ended with notification on both paths, so the container is not left
        // updating after a failure.
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

void TKitCustomContainer::WriteItems(QIODevice &Stream, bool WithOffsets)
{
    const qint32 count = qint32(items_.size());
    WriteStreamInteger(Stream, count);
    if (!WithOffsets || count == 0) {
        for (TKitListItem *item : items_)
            item->SaveToStream(Stream);
        return;
    }
    // The table is written as zeros first and overwritten once the item positions are known. For a
    // container file written from position 0, the 9-byte signature is followed by the count at
    // 9..12 and a two-item table at 13..20, so the first item starts at 21.
    const qint64 table = Stream.pos();
    WriteStreamBytes(Stream, QByteArray(qsizetype(count) * 4, '\0'));
    QByteArray positions;
    for (TKitListItem *item : items_) {
        const qint64 at = Stream.pos();
        // Positions are stored as 4-byte signed values, so an item starting beyond 2^31-1 cannot
        // be recorded and the write stops.
        if (at > std::numeric_limits<qint32>::max())
            throw EKitWriteError();
        positions.append(QByteArray(4, '\0'));
        qToLittleEndian<qint32>(qint32(at), positions.data() + positions.size() - 4);
        item->SaveToStream(Stream);
    }
    const qint64 end = Stream.pos();
    // After the table is patched the stream returns to its end, so the caller continues after the
    // last item.
    if (!Stream.seek(table))
        throw EKitWriteError();
    WriteStreamBytes(Stream, positions);
    if (!Stream.seek(end))
        throw EKitWriteError();
}

void TKitCustomContainer::AssignSettings(const TKitCustomContainer &Source)
{
    SetDefaultCompressed(Source.defaultCompressed_);
}

void TKitCustomContainer::Assign(const TKitPersistent *Source)
{
    const auto *other = dynamic_cast<const TKitCustomContainer *>(Source);
    // Only a container of exactly the same class is copied item by item; anything else goes to the
    // base assignment.
    if (!other || &other->KitClass() != &KitClass()) {
        TKitBaseController::Assign(Source);
        return;
    }
    // Self-assignment returns early, since Clear would otherwise delete the source items before
    // they are copied.
    if (other == this)
        return;
    BeginUpdate();
    try {
        Clear();
        AssignSettings(*other);
        for (TKitListItem *source : other->items_)
            Item(Add())->Assign(source);
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

void TKitCustomContainer::GetChildren(const std::function<void(TKitComponent *)> &Proc, TKitComponent *)
{
    // Iterates a copy, so Proc may add or remove items without invalidating the loop.
    const std::vector<TKitListItem *> items = items_;
    for (TKitListItem *item : items)
        Proc(item);
}

// ---------------------------------------------------------------------------
// Container files

int ReadContainerFileHeader(const QString &FileName, qint32 &Count, QList<qint32> *Offsets)
{
    Count = 0;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKitFileError(KitMessages::FillPlaceholder(KitMessages::FileOpenError(), FileName));
    // A short string is a length byte followed by the bytes, so a signature reads as 9 bytes:
    // char(8) and the 8 characters.
    QByteArray signature(9, '\0');
    ReadStreamBuffer(file, signature.data(), signature.size());
    int kind = ckUnknown;
    // Every kind is compared; the signatures in the table are distinct, so at most one matches.
    for (int k = 0; k < KitContainerKindCount; ++k)
        if (signature == char(8) + ContainerSignature(k))
            kind = k;
    if (kind == ckUnknown)
        return kind;
    Count = ReadStreamInteger(file);
    // Each offset is one 4-byte integer, in item order, as WriteItems stores them.
    if (Offsets) {
        Offsets->clear();
        for (qint32 i = 0; i < Count; ++i)
            Offsets->append(ReadStreamInteger(file));
    }
    return kind;
}

bool LoadItemFromContainerFile(const QString &FileName, int Kind, const QList<qint32> *Offsets,
                               TKitListItem *Item, int Index)
{
    QList<qint32> read;
    // Without offsets the header is read here into a local list; a file of a different kind,
    // including an unknown one, throws.
    if (!Offsets) {
        qint32 count = 0;
        if (ReadContainerFileHeader(FileName, count, &read) != Kind)
            throw EKitFileError(QStringLiteral("%1: %2").arg(KitMessages::FileOpenError(), FileName));
        Offsets = &read;
    }
    // Index is checked against the offsets, so a file listing 3 items accepts 0..2 and returns
    // false for anything else.
    if (!Item || Index < 0 || Index >= Offsets->size())
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKitFileError(KitMessages::FillPlaceholder(KitMessages::FileOpenError(), FileName));
    // The file is opened again because the header reader's QFile closes when it goes out of scope;
    // the offsets are absolute, so the seek goes straight to the item.
    if (!file.seek((*Offsets)[Index]))
        throw EKitReadError();
    Item->LoadFromStream(file);
    return true;
}

void WriteContainerFile(QIODevice &Stream, TKitCustomContainer &Container)
{
    // The signature as a short string gives the 9 bytes ReadContainerFileHeader expects, followed
    // by the count and the table.
    WriteStreamShortString(Stream, ContainerSignature(Container.Kind()));
    Container.WriteItems(Stream, true);
}

void SaveContainerFile(const QString &FileName, TKitCustomContainer &Container)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EKitFileError(KitMessages::FillPlaceholder(KitMessages::FileCreateError(), FileName));
    WriteContainerFile(file, Container);
}
