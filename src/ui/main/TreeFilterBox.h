#pragma once
// The filter box above the main tree: while it holds text the tree shows only the nodes that
// match (see model/TreeFilter.h) and the nodes above them, expanded down to the matches.
// Rows are hidden in the view itself, so every index the window, drag and drop and the
// selection use stays the tree model's own. Clearing the box brings back the expansion the
// tree had before filtering. The filter follows every change of the tree: the model's
// structure changes, resets and caption changes apply it again.

#include <QPersistentModelIndex>
#include <QWidget>
#include <vector>

#include "model/TreeFilter.h"

class QAction;
class QLineEdit;
class QToolButton;
class QTreeView;

namespace telmara {

class ConfigTreeModel;
class TreeNode;

class TreeFilterBox : public QWidget {
    Q_OBJECT
public:
    TreeFilterBox(QTreeView& view, QWidget* parent = nullptr);

    // Follows the model the view shows now; call after each QTreeView::setModel. A filter
    // in the box applies to the new tree at once.
    void setModel(ConfigTreeModel* model);

    NodeFilter filter() const;
    QLineEdit& lineEdit() const { return *edit_; }
    // The field choices of the box's menu: caption, alias, Modbus address, SNMP OID.
    enum class Field { Caption, Alias, ModbusAddress, SnmpOid };
    QAction* fieldAction(Field field) const;
    // Whether rows are hidden now.
    bool isFiltering() const { return filtering_; }

    // Focuses the box with its text selected, ready to type over.
    void focusBox();
    // Applies the box's text and fields to the tree again.
    void apply();

Q_SIGNALS:
    // Enter in the box: the window selects the next match.
    void nextMatchRequested();

private:
    void startFiltering();
    void stopFiltering();
    void showOnly(const NodeFilter& filter);
    void unhideAll();

    QTreeView& view_;
    ConfigTreeModel* model_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QToolButton* fieldsButton_ = nullptr;
    QAction* fields_[4] = {};
    bool filtering_ = false;
    // Expanded nodes before filtering began; they follow the nodes through structure changes.
    std::vector<QPersistentModelIndex> savedExpansion_;
    std::vector<QPersistentModelIndex> hidden_;
};

}  // namespace telmara
