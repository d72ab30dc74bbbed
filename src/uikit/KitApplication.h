#pragma once
// Global application object of the UI control kit.
class TKitApplication
{
public:
    TKitApplication();
};

extern TKitApplication *KitApplication;
