/*
 * Defines Settings, a global TSettings object that lives for the whole program.
 */
#include "shell/Settings.h"

TSettings Settings;
