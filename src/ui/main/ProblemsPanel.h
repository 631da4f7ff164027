#pragma once
// The window's problems panel: a dock listing what the configuration check finds (missing
// tags, repaired ids, channels that cannot be saved, register overlaps, types a function
// cannot read). It stays hidden until a check finds more problems than the one before or
// the user opens it; it never hides itself. A double-click on a row asks for its node.

#include <QDockWidget>
#include <vector>

#include "settings/ConfigurationCheck.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace telmara {

class TreeNode;

class ProblemsPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit ProblemsPanel(QWidget* parent = nullptr);

    // Shows the result of a check; the panel opens when there are more problems than before.
    void showProblems(const std::vector<ConfigurationProblem>& problems);
    QTreeWidget& list() const { return *list_; }
    int problemCount() const { return count_; }

    // The panel's name for a kind of problem.
    static QString kindText(ConfigurationProblem::Kind kind);

Q_SIGNALS:
    // The node of a double-clicked row. It may have been freed since the check: the
    // receiver looks it up among the live nodes before using it.
    void nodeRequested(const TreeNode* node);

private:
    void rowActivated(QTreeWidgetItem* item);

    QTreeWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    int count_ = 0;
};

}  // namespace telmara
