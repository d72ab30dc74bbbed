#pragma once
// The two script jobs on an editor page, run in the shared run frame.

class TEd_Child;

// Checks the active page's block structure; findings go to the error list.
void CheckScript();
void CheckScript(TEd_Child *page);

// Re-indents the active page by block depth (one undo step); the page is
// marked modified afterwards, also after an abort.
void SortScript();
void SortScript(TEd_Child *page);
