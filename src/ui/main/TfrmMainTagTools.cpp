// The tree's tag tools: duplicating a Modbus device several times and a device's (or values
// group's) tags as a spreadsheet table, out to a file and back in.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeView>
#include <algorithm>

#include "ConfigTreeModel.h"
#include "DuplicateDeviceDialog.h"
#include "FileDialogs.h"
#include "MainToolStrips.h"
#include "Messages.h"
#include "TfrmMain.h"
#include "TreeImages.h"
#include "model/Configuration.h"
#include "model/DeviceDuplicate.h"
#include "model/ModelError.h"
#include "model/TreeNode.h"
#include "settings/CsvText.h"
#include "settings/FileCommands.h"
#include "settings/TagCsv.h"
#include "ui/FlagGuard.h"

namespace telmara {
namespace {

// Duplicating fills at most every id of a channel but the device's own.
constexpr int kMaxCopies = 254;
// Problems listed in the box itself; all of them are in its details.
constexpr int kListedProblems = 12;

// This local tr uses the TfrmMain context, so these free functions share the window's
// translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("TfrmMain", text);
}

QStringList csvFilters()
{
    return {tr("Spreadsheet tables (*.csv)"), tr("All files (*)")};
}

// The node's caption as a file name: characters no file system takes become '_'.
QString csvFileNameFor(const TreeNode& node)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = node.caption().trimmed();
    name.replace(unsafe, QStringLiteral("_"));
    // An empty or dot-leading name gets "tags" in front: a caption ".x" gives "tags.x.csv", and an
    // empty caption gives "tags.csv".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("tags"));
    return name + QStringLiteral(".csv");
}

QString problemText(const CsvRowProblem& problem)
{
    // A line of 0 or below ties the problem to no row, so the message gets no line prefix.
    return problem.line > 0 ? tr("Line %1: %2").arg(problem.line).arg(problem.message)
                            : problem.message;
}

void showImportProblems(QWidget* parent, const std::vector<CsvRowProblem>& problems)
{
    QStringList all;
    for (const CsvRowProblem& p : problems) all << problemText(p);
    // With 15 problems the box lists 12 plus "... and 3 more", and its details hold all 15. With
    // 12 or fewer, no details are set.
    QStringList listed = all.mid(0, kListedProblems);
    if (all.size() > kListedProblems)
        listed << tr("... and %1 more").arg(all.size() - kListedProblems);
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    tr("The table was not imported, nothing was changed:") +
                        QStringLiteral("\n\n") + listed.join(QLatin1Char('\n')),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("CsvImportProblems"));
    if (all.size() > kListedProblems) box.setDetailedText(all.join(QLatin1Char('\n')));
    box.exec();
}

}  // namespace

void TfrmMain::buildTagToolItems()
{
    QMenu* menu = strips_->contextMenu();
    // After "Clone", before "Import devices from file".
    QAction* before = strips_->menuItem(CommandId::Import);
    // Each item starts hidden, and showTagToolItems sets its visibility for the selected node. All
    // items go before the Import item, in the order they are added.
    const auto add = [&](const char* name, const QString& text, int image,
                         void (TfrmMain::*run)()) {
        auto* item = new QAction(treeImage(image), text, menu);
        item->setObjectName(QString::fromLatin1(name));
        item->setVisible(false);
        menu->insertAction(before, item);
        connect(item, &QAction::triggered, this, run);
        return item;
    };
    // The three items reuse the images of the Clone, Save and Import commands.
    miDuplicateDevice_ = add("miDuplicateDevice", tr("Duplicate device..."),
                             commandSpec(CommandId::Clone).image, &TfrmMain::duplicateSelected);
    miExportTagCsv_ = add("miExportTagCsv", tr("Export to CSV..."),
                          commandSpec(CommandId::Save).image, &TfrmMain::exportTagCsvWithDialog);
    miImportTagCsv_ = add("miImportTagCsv", tr("Import from CSV..."),
                          commandSpec(CommandId::Import).image, &TfrmMain::importTagCsvWithDialog);
}

void TfrmMain::showTagToolItems(bool duplicateDevice, bool tagCsv)
{
    miDuplicateDevice_->setVisible(duplicateDevice);
    miExportTagCsv_->setVisible(tagCsv);
    miImportTagCsv_->setVisible(tagCsv);
}

void TfrmMain::duplicateSelected()
{
    TreeNode* device = selectedNode();
    // Pending panel edits are committed first, so the copies carry what the user sees. A node with
    // no parent is skipped, because free ids are counted on the parent.
    if (!device || !device->parent() || !commitPendingEdits()) return;
    // With no id left the model's refusal says so; no question is asked first.
    const int free = freeModbusIdCount(*device->parent());
    // The offer is capped at min(free, 254): 10 free ids allow at most 10 copies, and 300 free ids
    // still allow only 254. Any answer below 1 ends here with nothing changed.
    const int copies =
        free > 0 ? DuplicateDeviceDialog::ask(this, device->caption(), std::min(free, kMaxCopies))
                 : 1;
    if (copies < 1) return;
    std::vector<TreeNode*> made;
    QString refusal;
    {
        // The loading flag and the structure change last only for this block. They end whether
        // duplicateDevice returns or throws, before any message, selection or change notice runs.
        FlagGuard loading(fIsLoading);
        auto change = treeModel_->beginStructureChange();
        try {
            made = duplicateDevice(*config_, *device, copies);
        } catch (const UserError& e) {
            refusal = e.message();
        }
    }
    // Shown once the tree is whole again.
    if (made.empty()) {
        if (!refusal.isEmpty()) showError(this, refusal);
        return;
    }
    // The first copy becomes the selected node and the node reported as changed.
    selectNode(made.front());
    mainTreeChange(made.front());
    configurationChanged(made.front());
}

void TfrmMain::exportTagCsvWithDialog()
{
    const TreeNode* node = selectedNode();
    if (!node || !commitPendingEdits()) return;
    try {
        // The table is built before the dialog opens, so a failing export reports its error
        // without asking for a file name.
        const QByteArray table = exportTagCsv(*node);
        QFileDialog dialog(this, tr("Export to CSV"), programFolder_);
        dialog.setObjectName(QStringLiteral("ExportCsvDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(csvFilters());
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(csvFileNameFor(*node));
        showColumnsWhole(dialog);
        // A cancelled dialog, or one with no file chosen, writes nothing.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        writeFileAtomically(dialog.selectedFiles().constFirst(), table);
    } catch (const UserError& e) {
        showError(this, e.message());
    }
}

void TfrmMain::importTagCsvWithDialog()
{
    TreeNode* node = selectedNode();
    if (!node || !commitPendingEdits()) return;
    QFileDialog dialog(this, tr("Import from CSV"), programFolder_);
    dialog.setObjectName(QStringLiteral("ImportCsvDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(csvFilters());
    showColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    TagCsvImport result;
    QString refusal;
    try {
        // The file is read, with a kMaxCsvBytes cap, before the flag and structure change start,
        // so a failed read never opens a structure change. Both then end with the try block,
        // including when the import throws.
        const QByteArray table = readFileCapped(dialog.selectedFiles().constFirst(), kMaxCsvBytes);
        FlagGuard loading(fIsLoading);
        auto change = treeModel_->beginStructureChange();
        result = importTagCsv(*config_, *node, table);
    } catch (const UserError& e) {
        refusal = e.message();
    }
    // Shown once the tree is whole again.
    if (!refusal.isEmpty()) return showError(this, refusal);
    // Reported problems end the command before any expand, selection or change notice.
    if (!result.problems.empty()) return showImportProblems(this, result.problems);
    // A result of zero values and zero commands counts as no change, and nothing is refreshed.
    if (result.values + result.commands == 0) return;
    // The node is expanded to show the imported tags, then selected, shown in its panel and
    // reported as changed.
    tree_->expand(treeModel_->indexFromNode(node));
    selectNode(node);
    mainTreeChange(node);
    configurationChanged(node);
}

}  // namespace telmara
