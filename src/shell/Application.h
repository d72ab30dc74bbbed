#pragma once
// Start of the program: translations, windows in their order, message loop.

// Runs the whole program and returns its exit code (always 0).
int RunPendrake(int argc, char **argv);
