#pragma once
// Folding and gutter marks of the editor pages: one fold engine and one
// gutter per page, set up when the page is created.

class TEd_Child;
class TFoldEngine;
class TGutterMarks;

// Creates the page's fold engine and gutter (once).
void AttachFolding(TEd_Child *page);
// The page's engine and gutter; nullptr before AttachFolding.
TFoldEngine *FoldEngineOf(const TEd_Child *page);
TGutterMarks *GutterOf(const TEd_Child *page);
// Registers the page hooks (creation, key release, saving) for every page.
void InstallFoldingHooks();
