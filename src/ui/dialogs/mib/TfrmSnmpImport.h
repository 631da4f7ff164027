#pragma once
// The MIB import tool window: loads MIB modules through the MIB reader program, shows their
// object tree with marks and instance ranges, and imports the marked objects at the node
// selected in the main window.

#include <QWidget>
#include <functional>

#include "model/MibTree.h"
#include "snmp/MibReadResult.h"

class QAction;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace telmara {

class EditorHost;
class TreeNode;

class TfrmSnmpImport : public QWidget {
    Q_OBJECT
public:
    // `selection` gives the node selected in the main tree; the reader program and the
    // shipped "Mib" folder are looked for in `programFolder`.
    TfrmSnmpImport(EditorHost& host, std::function<TreeNode*()> selection,
                   const QString& programFolder, QWidget* parent);
    // Stops a reading under way without its answer reaching a window that is going.
    ~TfrmSnmpImport() override;

    // The tool bar's commands after their questions and file dialogs. Opening and loading
    // read in the reader's own process; the window stays live and shows that it is busy
    // until readingFinished().
    void openFiles(const QStringList& files);
    void loadAllMibs();
    void clearTree();
    void importMarked();
    bool isReading() const { return reading_ != nullptr; }

    // The settings key of the folder the file dialog opens in.
    static constexpr const char* kLastFolderKey = "mib/lastFolder";

    // For tests.
    QTreeWidget& tree() const { return *tvMib; }
    const MibTree& mibTree() const { return m_mibtree; }
    QTreeWidgetItem* itemFor(const QString& label) const;
    QLineEdit& instanceIdEdit() const { return *edInstance; }
    QLineEdit& highInstanceIdEdit() const { return *edHighInstance; }
    QString detailText(const QString& field) const;
    QLineEdit& searchEdit() const { return *edSearch; }
    QString statusText() const;

Q_SIGNALS:
    void readingFinished();

private:
    void buildLayout();
    void openWithDialog();
    void askClearTree();
    // Reads the modules of `request`. Files the parser cannot read are reported and left
    // out; when the reader fails the tree stays as it was.
    void load(MibReadRequest request);
    void readingDone(MibReadRequest request, MibReadResult result, const QString& error);
    void setBusy(bool busy);
    void showReadWarnings(const MibReadRequest& request, const MibReadResult& result);
    void showTree(MibTree tree);
    void applySearch();
    bool filterRows(QTreeWidgetItem* item, bool ancestorMatches);
    void addRows(QTreeWidgetItem* parentItem, MibObject& object);
    MibObject* objectOf(const QTreeWidgetItem* item) const;
    void showDetails(QTreeWidgetItem* item);
    void rowCheckChanged(QTreeWidgetItem* item, int column);
    void instanceEdited();
    // Whether the focused object's instances are typed as index values.
    bool takesIndexText() const;

    EditorHost& host_;
    std::function<TreeNode*()> selection_;
    QString programFolder_;
    // What the tree shows was read from: the shipped folder and those of opened files, the
    // files opened so far (read again with every new one), and whether all modules were.
    MibReadRequest loaded_;
    QStringList baseFolders_;      // the shipped folder and the system's
    QProcess* reading_ = nullptr;  // owned by this window while a reading runs
    MibTree m_mibtree;
    MibObject* CurrentNode = nullptr;  // not owned: the object the details show
    bool Updating = false;

    QToolBar* toolBar_ = nullptr;  // owned by this window, like every widget below
    QPushButton* btnImport_ = nullptr;
    QLineEdit* edSearch = nullptr;
    QLabel* status_ = nullptr;
    QTreeWidget* tvMib = nullptr;
    QFormLayout* details_ = nullptr;
    QLineEdit* edSyntax = nullptr;
    QLineEdit* edAccess = nullptr;
    QLineEdit* edOid = nullptr;
    QLineEdit* edIndex = nullptr;
    QPlainTextEdit* memDescription = nullptr;
    QLineEdit* edInstance = nullptr;
    QLineEdit* edHighInstance = nullptr;
};

}  // namespace telmara
