/*
 * Defines the single shared TSearchOptions, starting with both options off.
 */
#include "editor/SearchOptions.h"

TSearchOptions LastSearchOptions;
