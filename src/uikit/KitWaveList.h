#pragma once
// The wave list: one wave sound per item.
//
// A wave item's payload in the item stream, present when the wave holds
// data (flag ifPayload): a wave section, sized or compressed.

#include "uikit/KitContainers.h"
#include "uikit/KitWave.h"

class TKitWaveListItem : public TKitListItem
{
    Q_OBJECT
    KIT_CLASS(TKitWaveListItem, TKitListItem)
public:
    explicit TKitWaveListItem(QObject *Owner = nullptr);
    ~TKitWaveListItem() override;

    // Description and Ident are form properties; the wave travels inside
    // "Internal" only.
    static void DeclareProperties(TKitClassBuilder<TKitWaveListItem> &c);

    // Owned; its changes are the item's changes.
    TKitWave *Wave() { return &wave_; }
    const TKitWave *Wave() const { return &wave_; }
    void SetWave(const TKitWave *Value) { wave_.Assign(Value); }

    void Clear() override { wave_.Clear(); }
    bool IsEmpty() const override { return wave_.Empty(); }
    quint8 Flags() const override;

    // From a wave item: header and a copy of its wave.
    void Assign(const TKitPersistent *Source) override;

protected:
    // An item stream without payload clears the wave.
    void LoadPayload(QIODevice &Stream, quint8 Flags) override;
    void SavePayload(QIODevice &Stream) override;

private:
    TKitWave wave_;
};

class TKitWaveList : public TKitCustomContainer
{
    Q_OBJECT
    KIT_CLASS(TKitWaveList, TKitCustomContainer)
public:
    explicit TKitWaveList(QObject *Owner = nullptr);

    TKitWaveListItem *WaveItem(int Index) const { return static_cast<TKitWaveListItem *>(Item(Index)); }
};
