#pragma once
// What the tests of the shell share: the support every test has
// (tests/TestSupport.h) and the main window (FormTest.h).  Found before the
// shared header by the files of this folder only, so that a shell test that
// includes "TestSupport.h" gets the main window's fixture as well.

#include "../TestSupport.h"
#include "FormTest.h"
