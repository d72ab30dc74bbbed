#include "base/SettingsStore.h"

TSettingsStore::TSettingsStore(QObject *parent) : QObject(parent) {}

void TSettingsStore::apply(const TSettings &settings)
{
    current_ = settings;
    emit changed();
}
