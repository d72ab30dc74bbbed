// The section tree "Code Explorer": the sections of the active page by kind,
// a jump to a section on double-click, and each page's expanded kinds.

#include "shell/SidePanelController.h"

#include "shell/PageList.h"
#include "shell/WindowParts.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "language/SectionKeywords.h"
#include "language/SectionTree.h"
#include "base/SettingsStore.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

static_assert(SectionKindCount == 12, "one root per section kind");

namespace {

// The tree's image list: index 1 general, 2 regions, 3 dialogs, 4 types,
// 5 items, 6 characters.
QIcon treeImage(int index)
{
    static QList<QIcon> icons;
    if (icons.isEmpty()) {
        const struct { QColor color; const char *letter; } looks[] = {
            {QColor(0x80, 0x80, 0x80), ""},  {QColor(0x5a, 0x7d, 0xb5), "S"}, {QColor(0x3c, 0x9a, 0x50), "R"},
            {QColor(0x8a, 0x5a, 0xb5), "D"}, {QColor(0xc0, 0x7a, 0x20), "T"}, {QColor(0xb5, 0x9a, 0x20), "I"},
            {QColor(0xb5, 0x4a, 0x4a), "C"},
        };
        for (const auto &l : looks) {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(l.color.darker(140));
            p.setBrush(l.color);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
            QFont f = p.font();
            f.setPixelSize(10);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(l.letter));
            p.end();
            icons << QIcon(pm);
        }
    }
    return index >= 0 && index < icons.size() ? icons.at(index) : QIcon();
}

// Runs `on` when the watched object gets an event of type `type`: the
// tree's click handler sees every click, also on empty space; a tree shown
// again catches up.
class TreeEventFilter : public QObject
{
public:
    TreeEventFilter(QObject *parent, QEvent::Type type, std::function<void()> on)
        : QObject(parent), type_(type), on_(std::move(on))
    {
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == type_ && on_)
            on_();
        return QObject::eventFilter(obj, ev);
    }

private:
    QEvent::Type type_;
    std::function<void()> on_;
};

// A section's node: its text and, for its icon, its root's (a big script
// has tens of thousands of them, so they hold no more than that).
class TSectionNode : public QTreeWidgetItem
{
public:
    explicit TSectionNode(QString text) : QTreeWidgetItem(UserType), text_(std::move(text)) {}
    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return text_;
        if (column == 0 && role == Qt::DecorationRole && parent())
            return parent()->data(0, role);
        return QTreeWidgetItem::data(column, role);
    }

private:
    QString text_;
};

// The tree nodes built for a page, kept with the page (a child object of
// it) while its text stays as it was: activating the page again puts them
// back into the tree instead of building them anew.  They go with the page.
class TPageSectionNodes : public QObject
{
public:
    explicit TPageSectionNodes(TEd_Child *page) : QObject(page)
    {
        setObjectName(QStringLiteral("PageSectionNodes"));
    }
    ~TPageSectionNodes() override { qDeleteAll(roots); }   // out of the tree too

    // The page's nodes, made on first use; `byPage` is the window's index of
    // them, which each leaves when it goes.
    static TPageSectionNodes *of(TEd_Child *page, QObject *window, QHash<const QObject *, QObject *> &byPage)
    {
        if (QObject *n = byPage.value(page))
            return static_cast<TPageSectionNodes *>(n);
        auto *n = new TPageSectionNodes(page);
        byPage.insert(page, n);
        QObject::connect(n, &QObject::destroyed, window, [&byPage, page] { byPage.remove(page); });
        return n;
    }

    void build(TEd_Child *page)
    {
        qDeleteAll(roots);
        roots.clear();
        byKind.fill(nullptr);
        version = page->TextVersion();
        built = true;
        // No events are handled meanwhile: the lines are views into the
        // editor's bytes, which must not change under the scan.
        const TTextLines lines = page->Document()->Lines();
        const QList<SectionTreeRoot> entries = BuildSectionTreeEntries(lines, {}, false);
        for (const SectionTreeRoot &r : entries) {
            auto *root = new QTreeWidgetItem(QStringList(SectionCaptions[r.kind]));
            const QIcon icon = treeImage(SectionImageIndexes[r.kind]);
            root->setIcon(0, icon);
            QList<QTreeWidgetItem *> kids;
            kids.reserve(r.children.size());
            for (const SectionTreeChild &c : r.children)
                kids << new TSectionNode(c.text);
            root->addChildren(kids);
            roots << root;
            byKind[r.kind] = root;
        }
    }

    bool current(const TEd_Child *page) const { return built && version == page->TextVersion(); }

    quint64 version = 0;
    bool built = false;
    QList<QTreeWidgetItem *> roots;
    std::array<QTreeWidgetItem *, SectionKindCount> byKind{};
};

} // namespace

void TSidePanelController::buildSectionTreePage()
{
    // Page "Code Explorer": the refresh button above the tree.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_CodeExplorer"));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    SpeedButton5 = namedPart(index_, new QPushButton(QStringLiteral("Aktualisieren")), QStringLiteral("SpeedButton5"));
    SpeedButton5->setFlat(true);
    lay->addWidget(SpeedButton5);
    TreeView1 = namedPart(index_, new QTreeWidget, QStringLiteral("TreeView1"), QStringLiteral("Code Explorer"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setHeaderLabel(QStringLiteral("Abschnitte"));   // what a screen reader reads as the column
    lay->addWidget(TreeView1, 1);
    PageControl_Inspector->addTab(page, QStringLiteral("Code Explorer"));
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });

    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setExpandsOnDoubleClick(false);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *n) { TreeView1Collapsed(n); });
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *n) { TreeView1Expanded(n); });
    TreeView1->viewport()->installEventFilter(
        new TreeEventFilter(TreeView1, QEvent::MouseButtonRelease, [this] { TreeView1Click(); }));
    // A tree left behind while it was hidden catches up when it shows.
    TreeView1->installEventFilter(new TreeEventFilter(TreeView1, QEvent::Show, [this] {
        if (sectionTreeStale_)
            QTimer::singleShot(0, this, [this] {
                if (sectionTreeStale_)
                    BuildSectionTree();
            });
    }));
}

void TSidePanelController::ClearSectionRoots()
{
    SectionRoots.fill(nullptr);
}

void TSidePanelController::ClearSectionTree()
{
    // The shown page's nodes go back to the page; anything else goes.
    auto *shown = static_cast<TPageSectionNodes *>(shownSectionNodes_.data());   // only ever one of these
    const QSignalBlocker block(TreeView1);
    while (TreeView1->topLevelItemCount() > 0) {
        QTreeWidgetItem *item = TreeView1->takeTopLevelItem(TreeView1->topLevelItemCount() - 1);
        if (!shown || !shown->roots.contains(item))
            delete item;
    }
    shownSectionNodes_ = nullptr;
    ClearSectionRoots();
}

void TSidePanelController::BuildSectionTree()
{
    TEd_Child *page = pages_.ActiveChild();
    TPageSectionNodes *nodes = page && settings_.current().Objins && page->LineCount() > 0 ? TPageSectionNodes::of(page, this, sectionNodes_) : nullptr;
    // Shown already and still true to the text: nothing to do.
    if (nodes && nodes == shownSectionNodes_ && nodes->current(page))
        return;
    // While the window shows another side-panel page (or no side panel),
    // switching pages does not put nodes in and out of the hidden tree: it
    // catches up when it shows.
    if (window_->isVisible() && !TreeView1->isVisible()) {
        sectionTreeStale_ = true;
        return;
    }
    sectionTreeStale_ = false;
    ClearSectionTree();
    if (!nodes)
        return;
    if (!nodes->current(page))
        nodes->build(page);

    const QSignalBlocker block(TreeView1);
    TreeView1->setUpdatesEnabled(false);
    TreeView1->addTopLevelItems(nodes->roots);
    for (int k = 0; k < SectionKindCount; ++k) {
        SectionRoots[k] = nodes->byKind[k];
        if (SectionRoots[k])
            SectionRoots[k]->setExpanded(page->SectionExpanded[k]);
    }
    TreeView1->setUpdatesEnabled(true);
    shownSectionNodes_ = nodes;
}

void TSidePanelController::TreeView1DblClick()
{
    TEd_Child *page = pages_.ActiveChild();
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!page || TreeView1->topLevelItemCount() == 0 || !node || !node->parent())
        return;
    const QString text = SectionJumpText(node->parent()->text(0), node->text(0));
    const TTextLines lines = page->Document()->Lines();
    const TextPos at = FindTextNoCase(lines, text);
    if (at.line < 0)
        return;
    // The column counts UTF-16 units of the line's text: the bytes before it
    // are where the editor's position lies (a character outside the BMP is
    // two units, a byte that is no UTF-8 one).
    QString buffer;
    const qsizetype before = TextCodec::textToUtf8(lines.lineText(at.line, buffer).left(at.column).toString()).size();
    page->GotoPosition(lines.lineStart(at.line) + before);
    page->FocusEditor();
}

void TSidePanelController::rememberExpanded(QTreeWidgetItem *node, bool expanded)
{
    TEd_Child *page = pages_.ActiveChild();
    if (!page || !node)
        return;
    for (int k = 0; k < SectionKindCount; ++k) {
        if (SectionRoots[k] == node)
            page->SectionExpanded[k] = expanded;
    }
}

void TSidePanelController::TreeView1Collapsed(QTreeWidgetItem *node)
{
    rememberExpanded(node, false);
}

void TSidePanelController::TreeView1Expanded(QTreeWidgetItem *node)
{
    rememberExpanded(node, true);
}

void TSidePanelController::TreeView1Click()
{
    if (!pages_.ActiveChild())
        ClearSectionTree();
}

void TSidePanelController::SpeedButton5Click()
{
    if (pages_.ActiveChild())
        BuildSectionTree();
}

QTreeWidgetItem *TSidePanelController::sectionRoot(int kind) const
{
    return kind >= 0 && kind < int(SectionRoots.size()) ? SectionRoots[kind] : nullptr;
}
