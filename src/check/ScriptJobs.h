#pragma once
// The two script jobs on an editor page, run in the shared run frame.
// Nothing happens while another job runs or when the page has no lines.

class TEd_Child;

// Checks the page's block structure; findings go to the error list.
void CheckScript(TEd_Child *page);

// Re-indents the page by block depth (one undo step); the page is marked
// modified afterwards, also after an abort.
void SortScript(TEd_Child *page);
