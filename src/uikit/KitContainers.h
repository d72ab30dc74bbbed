#pragma once
// Item containers: non-visual components that hold a list of items (the
// bitmap, image, wave and string lists) and store them inside a form.
//
// Every item writes itself in the kit's item stream:
//   1. a flags byte (TKitItemFlag);
//   2. the description as a short string when it is not empty, the ident
//      as a 4-byte integer when it is not 0;
//   3. the item's payload (sections, sized or compressed as the flags say).
// A form stores the item stream as the item's binary property "Internal".
//
// A container stream is the item count (4 bytes), optionally a table of the
// items' absolute stream positions (4 bytes each), then the items.  A
// container file is the list's signature as a short string ("KITIML30",
// ...) followed by a container stream with the table.
//
// Descriptions and string list lines are stored as Latin-1 bytes, one byte
// per character, so every stored byte reads back unchanged.

#include "uikit/KitComponent.h"
#include "uikit/KitSections.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;
class TKitCustomContainer;

// The list kinds with their file extensions and signatures.
enum TKitContainerKind : quint8 {
    ckImageList = 0,   // "iml", "KITIML30"
    ckBitmapList = 1,  // "bmp", "KITBML30"
    ckWaveList = 2,    // "wav", "KITWVL30"
    ckStringList = 3,  // "txt", "KITSLL30"
    ckGeneric = 4,     // "*",   "KITGLL50" (no list class)
    ckRichText = 5,    // "rtf", "KITRTL50" (no list class)
    ckUnknown = 6,
};
constexpr int KitContainerKindCount = 6;

// The extension of a kind, with a dot in front when WithDot; empty for any
// other kind.
QString ContainerFileExtension(int Kind, bool WithDot);
// The 8-character signature of a kind; empty for any other kind.
QByteArray ContainerSignature(int Kind);

// Bits of an item's flags byte.
enum TKitItemFlag : quint8 {
    ifCompressed = 0x01,   // sections are compressed streams
    ifDescription = 0x02,  // a description follows
    ifIdent = 0x04,        // an ident follows
    ifPayload = 0x08,      // bitmap, wave and string items: not empty
    ifMono = 0x10,         // bitmap and image items: their save pixel format
    if4bit = 0x20,
    if8bit = 0x40,
};

// The flag bits of a save pixel format (none for spfDefault), and the
// format the bits name (the first of ifMono, if4bit, if8bit set).
quint8 SavePixelFormatFlags(TKitSavePixelFormat Format);
TKitSavePixelFormat SavePixelFormatOfFlags(quint8 Flags);

// Text and bytes of descriptions and stored lines: Latin-1, lossless for
// every byte.
QByteArray KitTextToBytes(const QString &Text);
QString KitBytesToText(const QByteArray &Bytes);

// ---------------------------------------------------------------------------

// One item of a container.
class TKitListItem : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitListItem, TKitCustomComponent)
public:
    explicit TKitListItem(QObject *Owner = nullptr);
    ~TKitListItem() override;

    QString Description() const { return description_; }
    void SetDescription(const QString &Value) { SetAndChange(description_, Value); }
    quint16 Ident() const { return ident_; }
    void SetIdent(quint16 Value) { SetAndChange(ident_, Value); }
    // Whether the item's sections are compressed streams.
    bool Compressed() const { return compressed_; }
    void SetCompressed(bool Value) { SetAndChange(compressed_, Value); }

    // The container that holds the item, if any.
    TKitCustomContainer *Container() const { return container_; }

    virtual void Clear() = 0;
    virtual bool IsEmpty() const = 0;
    // The item stream: header, then payload, read inside one update (one
    // change).  Read errors pass to the caller and leave the item with what
    // was read so far.
    virtual void LoadFromStream(QIODevice &Stream);
    virtual void SaveToStream(QIODevice &Stream);
    // The flags byte the item writes.
    virtual quint8 Flags() const;

    // Steps 1 and 2 of the item stream.  Reading sets Compressed, clears the
    // description and sets the ident to 0 when their bits are absent, and
    // returns the flags.
    quint8 ReadItemHeader(QIODevice &Stream);
    void WriteItemHeader(QIODevice &Stream);

    // The item's own OnChange, then the container's ItemChanged.
    void Change() override;
    // An item read inside a container's entry joins that container.
    void SetParentComponent(TKitComponent *Parent) override;
    // "Internal": the item stream, always written.
    void DefineProperties(TKitFiler &Filer) override;

protected:
    // The payload after the header, as the flags read describe it.
    virtual void LoadPayload(QIODevice &Stream, quint8 Flags) = 0;
    virtual void SavePayload(QIODevice &Stream) = 0;
    // Copies Compressed, Description and Ident.
    void AssignHeader(const TKitListItem &Source);
    // From an item of class T: inside one update, the header, then
    // CopyPayload(source).  Other sources go to the default assignment.
    template <class T, class F>
    void AssignItem(const TKitPersistent *Source, F CopyPayload)
    {
        const auto *other = dynamic_cast<const T *>(Source);
        if (!other) {
            TKitCustomComponent::Assign(Source);
            return;
        }
        if (other == this)
            return;
        WithinUpdate(
            [&] {
                AssignHeader(*other);
                CopyPayload(*other);
            },
            true);
    }
    // Runs Work inside one update of the item, ended with one change when
    // Notify (also when Work throws).  Inside an update already running,
    // Work just runs.
    template <class F>
    void WithinUpdate(F Work, bool Notify)
    {
        if (Updating()) {
            Work();
            return;
        }
        BeginUpdate();
        try {
            Work();
        } catch (...) {
            EndUpdate(Notify);
            throw;
        }
        EndUpdate(Notify);
    }

private:
    friend class TKitCustomContainer;
    QString description_;
    quint16 ident_ = 0;
    bool compressed_ = false;
    TKitCustomContainer *container_ = nullptr;
};

// ---------------------------------------------------------------------------

// A list of items of one class.
class TKitCustomContainer : public TKitBaseController
{
    Q_OBJECT
    KIT_CLASS(TKitCustomContainer, TKitBaseController)
public:
    // ItemClass must be a creatable TKitListItem class.  It is registered
    // for forms, as is the container's own class.
    TKitCustomContainer(QObject *Owner, const TKitClass &ItemClass, TKitContainerKind Kind);
    ~TKitCustomContainer() override;

    static void DeclareProperties(TKitClassBuilder<TKitCustomContainer> &c);

    // Stored in the form and copied by assignment; the items carry their
    // own Compressed.
    bool DefaultCompressed() const { return defaultCompressed_; }
    void SetDefaultCompressed(bool Value) { SetAndChange(defaultCompressed_, Value); }

    const TKitClass &ItemClass() const { return *itemClass_; }
    TKitContainerKind Kind() const { return kind_; }

    virtual int Count() const { return int(items_.size()); }
    virtual bool IsEmpty() const { return Count() == 0; }
    // The item at Index, or nullptr outside the list.
    virtual TKitListItem *Item(int Index) const;
    int IndexOf(const TKitListItem *Item) const;

    // Appends Item (nullptr: a new item of ItemClass owned by the
    // container), signals a change and returns its index.  An item held by
    // another container moves here; one held here already keeps its place.
    int Add(TKitListItem *Item = nullptr);
    // Frees every item and signals a change.
    void Clear();
    // OnChange with the item as sender (not while updating or loading).
    void ItemChanged(TKitListItem *Item);

    // Inside one update: clears, reads the count, skips the offset table
    // when HasOffsets, reads the items; one change at the end.  A read error
    // keeps the items read completely before it.
    virtual void ReadItems(QIODevice &Stream, bool HasOffsets);
    // The count, with WithOffsets the table of the items' absolute
    // positions, then the items; the stream ends after the last item.
    virtual void WriteItems(QIODevice &Stream, bool WithOffsets);

    // From a container of the same class, inside one update: its settings
    // and a copy of every item.
    void Assign(const TKitPersistent *Source) override;
    // The items, in order, are stored inside the container's entry.
    void GetChildren(const std::function<void(TKitComponent *)> &Proc, TKitComponent *Root) override;

protected:
    // Copies the settings the list publishes (DefaultCompressed here).
    virtual void AssignSettings(const TKitCustomContainer &Source);

private:
    friend class TKitListItem;
    void removeItem(TKitListItem *Item);

    const TKitClass *itemClass_;
    TKitContainerKind kind_;
    std::vector<TKitListItem *> items_;
    bool defaultCompressed_ = false;
};

// ---------------------------------------------------------------------------
// Container files.

// Reads the signature of a container file and its item count.  Returns the
// kind (ckUnknown when no signature matches; Count is then 0).  For a known
// kind with Offsets given, Offsets receives the item positions.  A file
// that cannot be opened raises EKitFileError, a short one EKitReadError.
int ReadContainerFileHeader(const QString &FileName, qint32 &Count, QList<qint32> *Offsets);
// Loads item Index of a container file into Item.  Without Offsets the
// header is read first and a file of another kind raises EKitFileError
// "Datei %s kann nicht geöffnet werden: <file name>".  False when there is
// no offset for Index.
bool LoadItemFromContainerFile(const QString &FileName, int Kind, const QList<qint32> *Offsets,
                               TKitListItem *Item, int Index);
// Writes Container as a container file: its signature, then its items with
// the offset table.  A file that cannot be created raises EKitFileError.
void SaveContainerFile(const QString &FileName, TKitCustomContainer &Container);
void WriteContainerFile(QIODevice &Stream, TKitCustomContainer &Container);
