/*
 * A dock with a summary label over a three-column list of configuration problems. showProblems
 * rebuilds the list in one batch, rewrites the summary for zero, one or many problems, and opens
 * the dock only when the count has grown. Each row keeps its problem's node address in its first
 * column, and activating a row sends that address out through nodeRequested.
 */
#include "ProblemsPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace telmara {

namespace {

constexpr int kNodeRole = Qt::UserRole;

}  // namespace

ProblemsPanel::ProblemsPanel(QWidget* parent) : QDockWidget(tr("Problems"), parent)
{
    setObjectName(QStringLiteral("problemsPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 4);
    summary_ = new QLabel(body);
    summary_->setObjectName(QStringLiteral("problemsSummary"));
    list_ = new QTreeWidget(body);
    list_->setObjectName(QStringLiteral("problemsList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // Places are long paths: their end names the node.
    list_->setTextElideMode(Qt::ElideLeft);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHeaderLabels({tr("Problem"), tr("Where"), tr("Details")});
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 150);
    list_->setColumnWidth(1, 380);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    setWidget(body);
    connect(list_, &QTreeWidget::itemActivated, this, &ProblemsPanel::rowActivated);
    // Starts with an empty list, so the count is zero and the summary reads that no problems were
    // found.
    showProblems({});
}

QString ProblemsPanel::kindText(ConfigurationProblem::Kind kind)
{
    using Kind = ConfigurationProblem::Kind;
    switch (kind) {
        case Kind::RepairedId:
            return tr("Id repaired on open");
        case Kind::MissingTag:
            return tr("Missing tag");
        case Kind::UnsavableChannel:
            return tr("Channel not saved");
        case Kind::RegisterOverlap:
            return tr("Registers overlap");
        case Kind::TypeForFunction:
            return tr("Type and function");
        case Kind::CommandValueRange:
            return tr("Command value");
    }
    // A value outside the listed kinds gets an empty name.
    return {};
}

void ProblemsPanel::showProblems(const std::vector<ConfigurationProblem>& problems)
{
    const int previous = count_;
    count_ = static_cast<int>(problems.size());
    // Repainting is held off while the list is cleared and refilled.
    list_->setUpdatesEnabled(false);
    list_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(count_);
    for (const ConfigurationProblem& p : problems) {
        auto* item = new QTreeWidgetItem({kindText(p.kind), p.place, p.description});
        // The node pointer is kept as an integer in the first column; a problem without a node
        // stores zero, which rowActivated ignores.
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(p.node)));
        item->setToolTip(1, p.place);
        item->setToolTip(2, p.description);
        items << item;
    }
    list_->addTopLevelItems(items);
    list_->setUpdatesEnabled(true);
    if (count_ == 0)
        summary_->setText(tr("No problems found."));
    else if (count_ == 1)
        summary_->setText(tr("1 problem found. Double-click it to show its node."));
    else
        summary_->setText(
            tr("%1 problems found. Double-click a row to show its node.").arg(count_));
    // Only growth opens the dock: with 2 problems before and 3 now, a hidden dock is shown, while
    // going from 3 to 1 leaves it as the user left it.
    if (count_ > previous && isHidden()) show();
}

void ProblemsPanel::rowActivated(QTreeWidgetItem* item)
{
    if (!item) return;
    const auto address = item->data(0, kNodeRole).value<quintptr>();
    if (address) Q_EMIT nodeRequested(reinterpret_cast<const TreeNode*>(address));
}

}  // namespace telmara
