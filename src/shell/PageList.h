#pragma once
// The main window's pages as the parts that act on them see them: the
// active page, all pages in tab order, and bringing one to the front.  The
// document controller, which owns the pages, implements it.

#include <QList>

class TEd_Child;

class TPageList
{
public:
    virtual ~TPageList() = default;

    // The active page, or nullptr.
    virtual TEd_Child *ActiveChild() const = 0;
    // All pages in tab order.
    virtual QList<TEd_Child *> Pages() const = 0;
    // Makes the page the active child window (its tab follows).
    virtual void activate(TEd_Child *page) = 0;
};
