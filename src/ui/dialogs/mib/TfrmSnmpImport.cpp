#include "TfrmSnmpImport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/MibImport.h"
#include "snmp/MibReaderProcess.h"
#include "ui/FlagGuard.h"
#include "ui/editors/EditorHost.h"
#include "ui/main/Messages.h"

Q_LOGGING_CATEGORY(lcMib, "telmara.mib", QtWarningMsg)

namespace telmara {

namespace {

constexpr int kObjectRole = Qt::UserRole + 1;
// The parser's own lines shown under a file it could not read.
constexpr int kReportedLines = 3;

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QIcon iconFor(const QStyle& style, MibRowKind kind)
{
    switch (kind) {
        case MibRowKind::Table:
            return style.standardIcon(QStyle::SP_FileDialogDetailedView);
        case MibRowKind::TableRow:
            return style.standardIcon(QStyle::SP_FileDialogListView);
        case MibRowKind::IndexColumn:
            return style.standardIcon(QStyle::SP_ArrowRight);
        case MibRowKind::ReadOnlyLeaf:
            return style.standardIcon(QStyle::SP_FileIcon);
        case MibRowKind::Column:
        case MibRowKind::Leaf:
            return style.standardIcon(QStyle::SP_FileDialogContentsView);
        default:
            return style.standardIcon(QStyle::SP_DirIcon);
    }
}

bool sameRequest(const MibReadRequest& a, const MibReadRequest& b)
{
    return a.folders == b.folders && a.files == b.files && a.loadAll == b.loadAll;
}

void setCheckedBelow(QTreeWidgetItem* item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        item->child(i)->setCheckState(0, state);
        setCheckedBelow(item->child(i), state);
    }
}

}  // namespace

TfrmSnmpImport::TfrmSnmpImport(EditorHost& host, std::function<TreeNode*()> selection,
                               const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      host_(host),
      selection_(std::move(selection)),
      programFolder_(programFolder)
{
    setWindowTitle(tr("Import from mib file"));
    loaded_.folders = {QDir(programFolder_).filePath(QStringLiteral("Mib"))};
    buildLayout();
    resize(780, 540);
}

void TfrmSnmpImport::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(bar->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), tr("Open mib file")),
            &QAction::triggered, this, &TfrmSnmpImport::openWithDialog);
    connect(
        bar->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), tr("Clear the tree")),
        &QAction::triggered, this, &TfrmSnmpImport::askClearTree);
    connect(bar->addAction(style()->standardIcon(QStyle::SP_DriveHDIcon), tr("Load all MIBs")),
            &QAction::triggered, this, &TfrmSnmpImport::loadAllMibs);
    layout->addWidget(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    tvMib = new QTreeWidget(splitter);
    tvMib->setHeaderHidden(true);
    tvMib->setColumnCount(1);
    // Deep trees scroll sideways instead of cutting their labels.
    tvMib->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvMib->header()->setStretchLastSection(false);
    tvMib->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(tvMib, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { showDetails(current); });
    connect(tvMib, &QTreeWidget::itemChanged, this, &TfrmSnmpImport::rowCheckChanged);

    auto* panel = new QWidget(splitter);
    details_ = new QFormLayout(panel);
    auto readOnlyLine = [panel]() {
        auto* edit = new QLineEdit(panel);
        edit->setReadOnly(true);
        return edit;
    };
    edSyntax = readOnlyLine();
    edAccess = readOnlyLine();
    edOid = readOnlyLine();
    edIndex = readOnlyLine();
    memDescription = new QPlainTextEdit(panel);
    memDescription->setReadOnly(true);
    edInstance = new QLineEdit(panel);
    edHighInstance = new QLineEdit(panel);
    details_->addRow(tr("Syntax:"), edSyntax);
    details_->addRow(tr("Access:"), edAccess);
    details_->addRow(tr("Object ID:"), edOid);
    details_->addRow(tr("Index:"), edIndex);
    details_->addRow(tr("Description:"), memDescription);
    details_->addRow(tr("Instance ID:"), edInstance);
    details_->addRow(tr("High instance ID:"), edHighInstance);
    connect(edInstance, &QLineEdit::textEdited, this, &TfrmSnmpImport::instanceEdited);
    connect(edHighInstance, &QLineEdit::textEdited, this, &TfrmSnmpImport::instanceEdited);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({400, 380});
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* import = new QPushButton(tr("Import marked nodes into configuration"), this);
    auto* close = new QPushButton(tr("Close"), this);
    connect(import, &QPushButton::clicked, this, &TfrmSnmpImport::importMarked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(import);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    showDetails(nullptr);
}

void TfrmSnmpImport::openWithDialog()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open mib file"));
    if (!files.isEmpty()) openFiles(files);
}

void TfrmSnmpImport::openFiles(const QStringList& files)
{
    if (files.isEmpty()) return;
    MibReadRequest request = loaded_;
    const QString folder = QFileInfo(files.front()).absolutePath();
    if (!request.folders.contains(folder)) request.folders.append(folder);
    for (const QString& file : files) request.files.append(QFileInfo(file).absoluteFilePath());
    load(std::move(request));
}

void TfrmSnmpImport::loadAllMibs()
{
    MibReadRequest request = loaded_;
    request.loadAll = true;
    load(std::move(request));
}

void TfrmSnmpImport::askClearTree()
{
    if (QMessageBox::question(this, windowTitle(), tr("Clear the tree?"),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        clearTree();
}

void TfrmSnmpImport::clearTree()
{
    loaded_.folders = loaded_.folders.mid(0, 1);
    loaded_.files.clear();
    loaded_.loadAll = false;
    showTree({});
}

void TfrmSnmpImport::load(MibReadRequest request)
{
    WaitCursor wait;
    const MibReaderProcess reader(MibReaderProcess::programIn(programFolder_));
    try {
        MibReadResult result = reader.read(request);
        for (const MibMessage& m : result.messages) qCInfo(lcMib).noquote() << m.text;
        if (!result.failedFiles.empty()) {
            QStringList reports;
            for (auto it = result.failedFiles.rbegin(); it != result.failedFiles.rend(); ++it) {
                const int file = *it;
                if (file >= request.files.size()) continue;
                QStringList lines;
                for (const MibMessage& m : result.messages)
                    if (m.file == file && m.level == MibMessage::Level::Error &&
                        lines.size() < kReportedLines)
                        lines << m.text;
                reports.prepend(
                    tr("The file \"%1\" could not be read and was not loaded.")
                        .arg(QDir::toNativeSeparators(request.files[file])) +
                    (lines.isEmpty() ? QString() : QLatin1Char('\n') + lines.join(u'\n')));
                request.files.removeAt(file);
            }
            showError(this, reports.join(QStringLiteral("\n\n")));
            // Read again without them, so that nothing of theirs stays in the tree.
            if (sameRequest(request, loaded_)) return;
            result = reader.read(request);
        }
        loaded_ = std::move(request);
        initMibInstanceIds(result.tree);
        showTree(std::move(result.tree));
    } catch (const MibReaderError& e) {
        showError(this, tr("The MIB files could not be read: %1").arg(e.message()));
    }
}

void TfrmSnmpImport::showTree(MibTree tree)
{
    FlagGuard updating(Updating);
    // The rows point into the tree: they go before it does.
    CurrentNode = nullptr;
    tvMib->clear();
    m_mibtree = std::move(tree);
    for (const auto& root : m_mibtree.roots) addRows(nullptr, *root);
    showDetails(nullptr);
}

void TfrmSnmpImport::addRows(QTreeWidgetItem* parentItem, MibObject& object)
{
    const MibRowKind kind = mibRowKind(m_mibtree, object);
    if (kind == MibRowKind::Hidden) return;
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tvMib);
    item->setText(0, object.label);
    item->setIcon(0, iconFor(*style(), kind));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, object.checked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(&object)));
    for (const auto& child : object.children) addRows(item, *child);
}

MibObject* TfrmSnmpImport::objectOf(const QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<MibObject*>(item->data(0, kObjectRole).value<quintptr>())
                : nullptr;
}

QTreeWidgetItem* TfrmSnmpImport::itemFor(const QString& label) const
{
    const auto found = tvMib->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

QString TfrmSnmpImport::detailText(const QString& field) const
{
    if (field == QLatin1String("Syntax:")) return edSyntax->text();
    if (field == QLatin1String("Access:")) return edAccess->text();
    if (field == QLatin1String("Object ID:")) return edOid->text();
    if (field == QLatin1String("Index:")) return edIndex->text();
    if (field == QLatin1String("Description:")) return memDescription->toPlainText();
    return {};
}

void TfrmSnmpImport::showDetails(QTreeWidgetItem* item)
{
    FlagGuard updating(Updating);
    CurrentNode = objectOf(item);
    const MibObject* o = CurrentNode;
    edSyntax->setText(o ? mibSyntaxName(o->type) : QString());
    edAccess->setText(o ? mibAccessName(o->access) : QString());
    edOid->setText(o ? o->oid() : QString());
    edIndex->setText(o && o->isTableRow() ? mibIndexText(mibRowIndexes(m_mibtree, *o)) : QString());
    // The window shows lines; the CR LF joining is the text's form on the clipboard.
    memDescription->setPlainText(
        o ? mibDescriptionText(o->description).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
          : QString());
    const auto showId = [this](QLineEdit* edit, std::int64_t id) {
        details_->setRowVisible(edit, id != kMibInstanceNotApplicable);
        edit->setText(id >= 0 ? QString::number(id) : QString());
    };
    showId(edInstance, o ? o->lowInstance : kMibInstanceNotApplicable);
    showId(edHighInstance, o ? o->highInstance : kMibInstanceNotApplicable);
}

void TfrmSnmpImport::instanceEdited()
{
    if (Updating || !CurrentNode) return;
    const auto idOf = [](const QLineEdit* edit, std::int64_t stored) -> std::int64_t {
        if (stored == kMibInstanceNotApplicable) return stored;
        bool ok = false;
        const int id = edit->text().toInt(&ok);
        return ok ? id : -1;
    };
    setMibInstanceRange(*CurrentNode, idOf(edInstance, CurrentNode->lowInstance),
                        idOf(edHighInstance, CurrentNode->highInstance));
}

void TfrmSnmpImport::rowCheckChanged(QTreeWidgetItem* item, int column)
{
    if (Updating || column != 0) return;
    MibObject* o = objectOf(item);
    if (!o) return;
    const Qt::CheckState state = item->checkState(0);
    setMibChecked(*o, state == Qt::Checked);
    FlagGuard updating(Updating);
    setCheckedBelow(item, state);
}

void TfrmSnmpImport::importMarked()
{
    TreeNode* target = selection_ ? selection_() : nullptr;
    const QString refusal = mibImportRefusal(target, !tvMib->selectedItems().isEmpty());
    if (!refusal.isEmpty()) {
        showError(this, refusal);
        return;
    }
    TreeNode* point = mibImportInsertionPoint(target);
    MibImportOutcome outcome;
    host_.changeTreeStructure(
        *point, [&] { outcome = importMibObjects(host_.configuration(), target, m_mibtree); });
    if (!outcome.refusal.isEmpty()) {
        showError(this, outcome.refusal);
        return;
    }
    if (outcome.added > 0) host_.configurationChanged(point);
}

}  // namespace telmara
