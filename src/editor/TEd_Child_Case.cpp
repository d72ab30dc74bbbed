// Case conversion of a page's selection.

#include "editor/TEd_Child.h"

#include "editor/EditorOps.h"
#include "editor/SynEdit.h"
#include "editor/TextTransforms.h"

namespace {
// A conversion counts as a change even where the selection already had
// that case (and the text stays as it was): the page is marked.
void convert(TEd_Child *page, QString (*f)(const QString &))
{
    if (EditorOps::convertSelection(page->SynEdit1, f))
        page->MarkModified();
}
} // namespace

void TEd_Child::SelUpperCase()
{
    convert(this, AnsiUpperCase);
}

void TEd_Child::SelLowerCase()
{
    convert(this, AnsiLowerCase);
}

void TEd_Child::SelCapitalize()
{
    convert(this, CapitalizeText);
}
