/*
 * A program-wide record object, starting with the record's default values.
 */
#include "base/Settings.h"

TSettings Settings;
