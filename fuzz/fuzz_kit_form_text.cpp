// The kit's property text form on any text: parsed, printed and parsed
// again to the same tree; read into the kit's registered components
// (lists, bevels, captions, fills, effects), whose stored form then reads
// back to the same text.
#include "FuzzSupport.h"

#include "uikit/KitBitmapList.h"
#include "uikit/KitControlSettings.h"
#include "uikit/KitErrors.h"
#include "uikit/KitImageList.h"
#include "uikit/KitStreaming.h"
#include "uikit/KitStringList.h"
#include "uikit/KitWaveList.h"

#include <memory>

namespace {
void registerClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    KitRegisterControlSettingsClasses();
    // The lists register themselves and their items when first made.
    TKitImageList images;
    TKitBitmapList bitmaps;
    TKitWaveList waves;
    TKitStringList strings;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    registerClasses();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    TKitStreamObject tree;
    try {
        tree = KitParseObjectText(text);
    } catch (const EKitError &) {
        return 0;
    }
    const QString printed = KitObjectToText(tree);
    FUZZ_CHECK(KitParseObjectText(printed) == tree);
    FUZZ_CHECK(KitObjectToText(KitParseObjectText(printed)) == printed);

    std::unique_ptr<TKitComponent> made;
    try {
        made.reset(KitCreateComponent(tree));
    } catch (const EKitError &) {
        return 0;
    }
    if (!made)
        return 0;
    // Stored once, read and stored again, the text stays.  (The first store
    // may still change it: a description holding characters beyond
    // Latin-1 is kept as Latin-1 inside the item's stream.)
    std::unique_ptr<TKitComponent> once(KitCreateComponentFromText(KitWriteComponentText(made.get())));
    FUZZ_CHECK(once);
    const QString stored = KitWriteComponentText(once.get());
    std::unique_ptr<TKitComponent> again(KitCreateComponentFromText(stored));
    FUZZ_CHECK(again);
    FUZZ_CHECK(KitWriteComponentText(again.get()) == stored);
    return 0;
}
