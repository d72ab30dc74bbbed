#pragma once
// Folding and gutter marks of the editor pages: one fold engine and one
// gutter per page, set up when the page is created.

class TEd_Child;
class TFoldEngine;
class TGutterMarks;

// The page's engine and gutter.
TFoldEngine *FoldEngineOf(const TEd_Child *page);
TGutterMarks *GutterOf(const TEd_Child *page);
