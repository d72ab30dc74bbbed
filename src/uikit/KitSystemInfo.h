#pragma once
// System information as display text: 45 items (user, folders, disk and
// memory figures, versions, processor, lock keys, the clock, the program's
// version information ...), each with an English standard caption.  The
// kit's information label shows them; the status bar's clock is the item
// itCurrentDateTime.
//
// The values come from this system (/proc, statvfs, uname, sysconf, the X
// server for the lock keys and the screen saver).  An item this system has
// no equivalent for reads "(Unbekannt)"; nothing here raises.

#include "uikit/KitLockKeys.h"
#include <QString>
#include <QStringList>
#include <QtGlobal>

enum TKitInfoType : quint8 {
    itUser,
    itWinDir,
    itCurrentDir32,
    itCurrentDiskFree32,
    itCurrentDiskSize32,
    itSystemDir,
    itReg_Owner32,
    itReg_Company32,
    itVersion,
    itColorDepth,
    itScreenSaverDelay,
    itMemSize,
    itFreeSysRes,
    itFreeGDIRes,
    itFreeUserRes,
    itComputerName32,
    itMajorVerNr32,
    itBuildNr32,
    itMemLoaded32,
    itMemFree32,
    itMemPageFree32,
    itMemPageTotal32,
    itMemVirtFree32,
    itMemVirtTotal32,
    itPlatformID32,
    itPlatform32,
    itProcessorCont32,
    itProcessor32,
    itTempPath32,
    itDOSVersion,
    itNumLock,
    itCapsLock,
    itScroll,
    itCurrentDateTime,
    itProgCompany,
    itProgName,
    itProgVersion,
    itFileVersion,
    itFileVersionFull,
    itFileVersionBuild,
    itProgCopyright,
    itProgTrademark,
    itProgDescription,
    itProgComments,
    itCPUSpeed,
};
constexpr int KitInfoTypeCount = itCPUSpeed + 1;

// The item names in order ("itUser", ...), for storing them.
const QStringList &KitInfoTypeNames();

// The text "(Unbekannt)" of items that cannot be read.
QString KitUnknownText();

// The value of one item as text.  Numbers are divided by Divider (0 counts
// as 1; integer division in 64 bits) and written in decimal without
// separators.  DateTimeFormat is the format of itCurrentDateTime.
QString GetInfoText(TKitInfoType Info, int Divider, const QString &DateTimeFormat);

// The item's standard caption ("Username", "Memory size", ...).
QString GetInfoCaption(TKitInfoType Info);

// Bits per pixel of the screen (0 without one), as an 8-bit value.
quint8 GetColorDepth();

// Memory figures in bytes, all 64-bit.
struct TKitMemoryStatus {
    quint32 MemoryLoad = 0;      // percent of physical memory in use
    quint64 TotalPhys = 0;       // MemTotal
    quint64 AvailPhys = 0;       // MemAvailable
    quint64 TotalPageFile = 0;   // commit limit: MemTotal + SwapTotal
    quint64 AvailPageFile = 0;   // MemAvailable + SwapFree
    quint64 TotalVirtual = 0;    // the process's address space
    quint64 AvailVirtual = 0;    // what of it the process has not mapped
};
TKitMemoryStatus GetMemoryStatus();

// The system family flags, set once.  This system has none of the old
// 16-bit family's limits, so the kit treats it like the NT family.
extern const bool IsWinNT;
extern const bool IsWin2000;
extern const bool IsWinXP;

