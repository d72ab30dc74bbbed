#include "uikit/KitApplication.h"

TKitApplication *KitApplication = nullptr;

TKitApplication::TKitApplication() { KitApplication = this; }
