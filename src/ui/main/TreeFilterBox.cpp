#include "TreeFilterBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QTreeView>
#include <unordered_set>

#include "ConfigTreeModel.h"
#include "model/TreeNode.h"

namespace telmara {
namespace {

// A text button that opens its menu at once, with the arrow beside the text. The style
// draws a menu button's own mark in the corner, over the text of a button that has no
// icon, and leaves no room for it: that mark is left out, and the arrow takes the icon's
// place, which the button's size includes.
class MenuTextButton : public QToolButton {
public:
    explicit MenuTextButton(QWidget* parent) : QToolButton(parent)
    {
        setPopupMode(QToolButton::InstantPopup);
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setArrowType(Qt::DownArrow);
    }

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override
    {
        QToolButton::initStyleOption(option);
        option->features &= ~QStyleOptionToolButton::HasMenu;
    }
};

}  // namespace

TreeFilterBox::TreeFilterBox(QTreeView& view, QWidget* parent) : QWidget(parent), view_(view)
{
    setObjectName(QStringLiteral("treeFilter"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("treeFilterText"));
    edit_->setPlaceholderText(tr("Filter (Ctrl+F, next: F3)"));
    edit_->setClearButtonEnabled(true);
    fieldsButton_ = new MenuTextButton(this);
    fieldsButton_->setObjectName(QStringLiteral("treeFilterFields"));
    fieldsButton_->setText(tr("Search in"));
    fieldsButton_->setToolTip(tr("What the filter searches"));
    auto* menu = new QMenu(fieldsButton_);
    const char* texts[] = {QT_TR_NOOP("Caption"), QT_TR_NOOP("Alias"), QT_TR_NOOP("Modbus address"),
                           QT_TR_NOOP("SNMP OID")};
    for (int i = 0; i < 4; ++i) {
        fields_[i] = menu->addAction(tr(texts[i]));
        fields_[i]->setCheckable(true);
        fields_[i]->setChecked(i == 0);
        connect(fields_[i], &QAction::toggled, this, [this, i](bool on) {
            // At least one field stays chosen: a filter searching nothing would hide the tree.
            const bool anyChosen = std::any_of(std::begin(fields_), std::end(fields_),
                                               [](QAction* a) { return a->isChecked(); });
            if (!on && !anyChosen) {
                fields_[i]->setChecked(true);
                return;
            }
            apply();
        });
    }
    fieldsButton_->setMenu(menu);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(edit_, 1);
    layout->addWidget(fieldsButton_);

    connect(edit_, &QLineEdit::textChanged, this, &TreeFilterBox::apply);
    connect(edit_, &QLineEdit::returnPressed, this, &TreeFilterBox::nextMatchRequested);
    // Escape empties the box, as its clear button does.
    auto* clear = new QAction(edit_);
    clear->setShortcut(Qt::Key_Escape);
    clear->setShortcutContext(Qt::WidgetShortcut);
    connect(clear, &QAction::triggered, edit_, &QLineEdit::clear);
    edit_->addAction(clear);
}

QAction* TreeFilterBox::fieldAction(Field field) const
{
    return fields_[static_cast<int>(field)];
}

NodeFilter TreeFilterBox::filter() const
{
    NodeFilter f;
    f.text = edit_->text().trimmed();
    f.caption = fields_[0]->isChecked();
    f.alias = fields_[1]->isChecked();
    f.modbusAddress = fields_[2]->isChecked();
    f.snmpOid = fields_[3]->isChecked();
    return f;
}

void TreeFilterBox::focusBox()
{
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void TreeFilterBox::setModel(ConfigTreeModel* model)
{
    // The view forgot its hidden rows and expansion with the old model.
    savedExpansion_.clear();
    hidden_.clear();
    filtering_ = false;
    model_ = model;
    if (!model_) return;
    connect(model_, &QAbstractItemModel::layoutChanged, this, &TreeFilterBox::apply);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // The view dropped every expansion and hidden row: the saved ones are gone too.
        hidden_.clear();
        savedExpansion_.clear();
        apply();
    });
    connect(model_, &QAbstractItemModel::dataChanged, this, &TreeFilterBox::apply);
    apply();
}

void TreeFilterBox::apply()
{
    if (!model_) return;
    const NodeFilter f = filter();
    if (f.isEmpty()) {
        if (filtering_) stopFiltering();
        return;
    }
    if (!filtering_) startFiltering();
    showOnly(f);
}

void TreeFilterBox::startFiltering()
{
    savedExpansion_.clear();
    const TreeNode& root = model_->root();
    for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root)) {
        if (n->childCount() == 0) continue;
        const QModelIndex index = model_->indexFromNode(n);
        if (view_.isExpanded(index)) savedExpansion_.emplace_back(index);
    }
    filtering_ = true;
}

void TreeFilterBox::stopFiltering()
{
    unhideAll();
    view_.collapseAll();
    for (const QPersistentModelIndex& index : savedExpansion_)
        if (index.isValid()) view_.expand(index);
    savedExpansion_.clear();
    filtering_ = false;
    if (view_.currentIndex().isValid()) view_.scrollTo(view_.currentIndex());
}

void TreeFilterBox::unhideAll()
{
    for (const QPersistentModelIndex& index : hidden_)
        if (index.isValid()) view_.setRowHidden(index.row(), index.parent(), false);
    hidden_.clear();
}

void TreeFilterBox::showOnly(const NodeFilter& filter)
{
    unhideAll();
    const std::vector<TreeNode*> matches = matchingNodes(model_->root(), filter);
    std::unordered_set<const TreeNode*> shown(matches.begin(), matches.end());
    // Nodes above a match: shown and expanded.
    std::unordered_set<const TreeNode*> above;
    for (const TreeNode* match : matches) {
        for (const TreeNode* p = match->parent(); p && above.insert(p).second; p = p->parent())
            shown.insert(p);
    }
    // One walk: a node that is not shown is hidden with everything below it; only nodes
    // above a match are entered. A match with nothing below it to show is closed, so its own
    // rows appear only when the user opens it.
    std::vector<const TreeNode*> pending{&model_->root()};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        const QModelIndex parentIndex = node == &model_->root()
                                            ? QModelIndex()
                                            : model_->indexFromNode(const_cast<TreeNode*>(node));
        for (const auto& child : node->children()) {
            const TreeNode* c = child.get();
            if (!shown.count(c)) {
                const int row = c->indexInParent();
                view_.setRowHidden(row, parentIndex, true);
                hidden_.emplace_back(model_->index(row, 0, parentIndex));
            } else if (above.count(c)) {
                view_.expand(model_->indexFromNode(const_cast<TreeNode*>(c)));
                pending.push_back(c);
            } else {
                view_.collapse(model_->indexFromNode(const_cast<TreeNode*>(c)));
            }
        }
    }
}

}  // namespace telmara
