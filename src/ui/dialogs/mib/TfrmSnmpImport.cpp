/*
 * A tool window that reads MIB modules through MibReaderProcess, shows the tree with check boxes
 * and a details panel, and imports the checked objects into the configuration through EditorHost.
 * Opening files, loading all MIBs and clearing the tree each build a MibReadRequest from loaded_,
 * the request whose tree is on show. load starts the reader, and readingDone either reports failed
 * files and reads again without them, or adopts the request and shows its tree. Each row stores a
 * raw pointer to its MibObject in m_mibtree. The Updating flag, raised through FlagGuard, keeps
 * item signals caused by the window's own changes away from rowCheckChanged and instanceEdited.
 */
#include "TfrmSnmpImport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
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

// QtWarningMsg is the default threshold, so the parser messages that readingDone logs with qCInfo
// stay hidden unless this category is enabled.
Q_LOGGING_CATEGORY(lcMib, "telmara.mib", QtWarningMsg)

namespace telmara {

namespace {

// The role that holds the row's MibObject pointer, written by addRows and read by objectOf.
constexpr int kObjectRole = Qt::UserRole + 1;
// The parser's own lines shown under a file it could not read.
constexpr int kReportedLines = 3;

// Every kind without a case of its own, including plain nodes, gets the folder icon.
QIcon iconFor(const QStyle& style, MibRowKind kind)
{
    switch (kind) {
        case MibRowKind::Table:
            return style.standardIcon(QStyle::SP_FileDialogDetailedView);
        case MibRowKind::TableRow:
            return style.standardIcon(QStyle::SP_FileDialogListView);
        case MibRowKind::IndexColumn:
            return style.standardIcon(QStyle::SP_ArrowRight);
        case MibRowKind::UnresolvedType:
            return style.standardIcon(QStyle::SP_MessageBoxWarning);
        case MibRowKind::ReadOnlyLeaf:
            return style.standardIcon(QStyle::SP_FileIcon);
        case MibRowKind::Column:
        case MibRowKind::Leaf:
            return style.standardIcon(QStyle::SP_FileDialogContentsView);
        default:
            return style.standardIcon(QStyle::SP_DirIcon);
    }
}

// QStringList equality depends on order, so the same folders in a different order count as a
// different request; that order decides which copy of a module the reader prefers.
bool sameRequest(const MibReadRequest& a, const MibReadRequest& b)
{
    return a.folders == b.folders && a.files == b.files && a.loadAll == b.loadAll;
}

// Recurses through every descendant, not only the direct children.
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
    // The program's own "Mib" folder comes before the system folders. loaded_ starts with this
    // list, and clearTree restores it.
    baseFolders_ = QStringList{QDir(programFolder_).filePath(QStringLiteral("Mib"))} +
                   MibReaderProcess::systemFolders();
    loaded_.folders = baseFolders_;
    buildLayout();
    resize(780, 540);
}

TfrmSnmpImport::~TfrmSnmpImport()
{
    // The process's signals are disconnected first, so none of them reaches this window while it
    // is being destroyed.
    if (reading_) {
        reading_->disconnect();
        delete reading_;
    }
}

void TfrmSnmpImport::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* bar = toolBar_ = new QToolBar(this);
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
    auto* treeSide = new QWidget(splitter);
    auto* treeLayout = new QVBoxLayout(treeSide);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    edSearch = new QLineEdit(treeSide);
    edSearch->setPlaceholderText(tr("Search by name or OID"));
    edSearch->setClearButtonEnabled(true);
    connect(edSearch, &QLineEdit::textChanged, this, &TfrmSnmpImport::applySearch);
    treeLayout->addWidget(edSearch);
    tvMib = new QTreeWidget(treeSide);
    treeLayout->addWidget(tvMib, 1);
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

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* import = btnImport_ = new QPushButton(tr("Import marked nodes into configuration"), this);
    auto* close = new QPushButton(tr("Close"), this);
    connect(import, &QPushButton::clicked, this, &TfrmSnmpImport::importMarked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(import);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Empties the fields and hides both instance rows until a row is chosen.
    showDetails(nullptr);
}

void TfrmSnmpImport::openWithDialog()
{
    QSettings settings;
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Open mib file"), settings.value(kLastFolderKey).toString(),
        tr("MIB files (*.mib *.my *.txt);;All files (*)"));
    if (files.isEmpty()) return;
    // The folder of the first chosen file is remembered for the next dialog.
    settings.setValue(kLastFolderKey, QFileInfo(files.front()).absolutePath());
    openFiles(files);
}

void TfrmSnmpImport::openFiles(const QStringList& files)
{
    // Does nothing while a reading runs, so each window has at most one reader process.
    if (files.isEmpty() || isReading()) return;
    MibReadRequest request = loaded_;
    // The folder of the opened files comes first: the modules beside a vendor's file are the
    // ones it was written against.
    const QString folder = QFileInfo(files.front()).absolutePath();
    // removeAll before prepend keeps the folder in the list once, in first place.
    request.folders.removeAll(folder);
    request.folders.prepend(folder);
    // A file opened again is read again with the others, in its place (after a missing module
    // was put beside it, say).
    for (const QString& file : files) {
        // Paths are made absolute so that one file reached by two relative paths is recognised; a
        // file already listed keeps its index.
        const QString path = QFileInfo(file).absoluteFilePath();
        if (!request.files.contains(path)) request.files.append(path);
    }
    load(std::move(request));
}

void TfrmSnmpImport::loadAllMibs()
{
    if (isReading()) return;
    MibReadRequest request = loaded_;
    // Keeps the files and folders on show and only adds loadAll, so the tree on show is read again
    // together with every module.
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
    if (isReading()) return;
    // Restores the state from the constructor, so the next opening starts from the base folders
    // alone.
    loaded_.folders = baseFolders_;
    loaded_.files.clear();
    loaded_.loadAll = false;
    status_->clear();
    showTree({});
}

void TfrmSnmpImport::load(MibReadRequest request)
{
    setBusy(true);
    const MibReaderProcess reader(MibReaderProcess::programIn(programFolder_));
    // The callback clears reading_ before readingDone, because readingDone may call load again and
    // store a new process in reading_.
    reading_ =
        reader.start(request, this, [this, request](MibReadResult result, const QString& error) {
            reading_ = nullptr;
            readingDone(request, std::move(result), error);
        });
}

void TfrmSnmpImport::readingDone(MibReadRequest request, MibReadResult result, const QString& error)
{
    // On an error, loaded_ and the tree on show stay as they were.
    if (!error.isEmpty()) {
        setBusy(false);
        status_->clear();
        showError(this, tr("The MIB files could not be read: %1").arg(error));
        Q_EMIT readingFinished();
        return;
    }
    for (const MibMessage& m : result.messages) qCInfo(lcMib).noquote() << m.text;
    if (!result.failedFiles.empty()) {
        QStringList reports;
        // failedFiles arrives in ascending order, so removing from the highest index down keeps
        // the lower indexes valid, and prepend puts the reports back in ascending order. For
        // example, files {a,b,c,d} with failures {1,3} remove d, then b, and leave {a,c}.
        for (auto it = result.failedFiles.rbegin(); it != result.failedFiles.rend(); ++it) {
            const int file = *it;
            // An index beyond the request's files has no file to name or remove, so it is skipped.
            if (file >= request.files.size()) continue;
            QStringList lines;
            for (const MibMessage& m : result.messages)
                if (m.file == file && m.level == MibMessage::Level::Error &&
                    lines.size() < kReportedLines)
                    lines << m.text;
            reports.prepend(tr("The file \"%1\" could not be read and was not loaded.")
                                .arg(QDir::toNativeSeparators(request.files[file])) +
                            (lines.isEmpty() ? QString() : QLatin1Char('\n') + lines.join(u'\n')));
            request.files.removeAt(file);
        }
        showError(this, reports.join(QStringLiteral("\n\n")));
        // Read again without them, so that nothing of theirs stays in the tree.
        if (!sameRequest(request, loaded_)) {
            load(std::move(request));
            return;
        }
        status_->clear();
        setBusy(false);
        Q_EMIT readingFinished();
        return;
    }
    // Only a reading with no failed file becomes loaded_ and replaces the tree.
    loaded_ = std::move(request);
    showReadWarnings(loaded_, result);
    initMibInstanceIds(result.tree);
    showTree(std::move(result.tree));
    setBusy(false);
    Q_EMIT readingFinished();
}

void TfrmSnmpImport::setBusy(bool busy)
{
    // The tree, the toolbar and the import button stay disabled until the reading ends. The busy
    // status text is replaced or cleared by readingDone.
    toolBar_->setEnabled(!busy);
    btnImport_->setEnabled(!busy);
    tvMib->setEnabled(!busy);
    if (busy) {
        setCursor(Qt::BusyCursor);
        status_->setText(tr("Reading the MIB files..."));
    } else {
        unsetCursor();
    }
}

void TfrmSnmpImport::showReadWarnings(const MibReadRequest& request, const MibReadResult& result)
{
    QStringList lines;
    // The modules each opened file needs but no folder holds, in the files' order.
    for (qsizetype file = -1; file < request.files.size(); ++file) {
        QStringList modules;
        for (const MibMissingModule& m : result.missingModules)
            if (m.file == file && !modules.contains(m.module)) modules << m.module;
        if (modules.isEmpty()) continue;
        const QString name = file >= 0 ? QFileInfo(request.files[file]).fileName() : QString();
        lines << (name.isEmpty()
                      ? tr("Modules not found: %1.").arg(modules.join(QStringLiteral(", ")))
                      : tr("Modules imported by %1 but not found: %2.")
                            .arg(name, modules.join(QStringLiteral(", "))));
    }
    int unresolved = 0;
    result.tree.forEach([&](const MibObject& o) {
        if (o.hasUnresolvedType()) ++unresolved;
    });
    // The count separates one object from several only to choose the wording of the message.
    if (unresolved == 1)
        lines << tr(
            "1 object has a type that is not known; it is marked with a warning and "
            "cannot be imported.");
    if (unresolved > 1)
        lines << tr("%1 objects have a type that is not known; they are marked with a warning and "
                    "cannot be imported.")
                     .arg(unresolved);
    if (!lines.isEmpty())
        lines << tr(
            "Put the missing modules into the folder of the opened file or the program's "
            "\"Mib\" folder and open the file again.");
    status_->setText(lines.join(QLatin1Char('\n')));
}

void TfrmSnmpImport::showTree(MibTree tree)
{
    // Keeps the itemChanged signals fired by setCheckState in addRows from reaching
    // rowCheckChanged.
    FlagGuard updating(Updating);
    // The rows point into the tree: they go before it does.
    CurrentNode = nullptr;
    // The rows and CurrentNode point into the old tree, so they are dropped before the move
    // replaces it.
    tvMib->clear();
    m_mibtree = std::move(tree);
    for (const auto& root : m_mibtree.roots) addRows(nullptr, *root);
    showDetails(nullptr);
    if (!edSearch->text().isEmpty()) applySearch();
}

void TfrmSnmpImport::addRows(QTreeWidgetItem* parentItem, MibObject& object)
{
    const MibRowKind kind = mibRowKind(m_mibtree, object);
    // A hidden object is skipped together with its whole subtree.
    if (kind == MibRowKind::Hidden) return;
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tvMib);
    item->setText(0, object.label);
    item->setIcon(0, iconFor(*style(), kind));
    if (kind == MibRowKind::UnresolvedType)
        item->setToolTip(0, tr("The type of this object is not known: a module it needs was not "
                               "found. It cannot be imported."));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, object.checked ? Qt::Checked : Qt::Unchecked);
    // The address stays valid only while m_mibtree is unchanged, which showTree ensures by
    // clearing the rows first.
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
    // With several rows sharing a label, the first one found is returned.
    return found.isEmpty() ? nullptr : found.front();
}

// Maps a form label to the text of its field; any other label gives an empty text.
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
    edSyntax->setText(!o                       ? QString()
                      : o->hasUnresolvedType() ? tr("(not known: a module it needs was not found)")
                                               : mibSyntaxName(o->type));
    edAccess->setText(o ? mibAccessName(o->access) : QString());
    edOid->setText(o ? o->oid() : QString());
    edIndex->setText(o && o->isTableRow() ? mibIndexText(mibRowIndexes(m_mibtree, *o)) : QString());
    // The window shows lines; the CR LF joining is the text's form on the clipboard.
    memDescription->setPlainText(
        o ? mibDescriptionText(o->description).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
          : QString());
    // The row is hidden only for the not-applicable marker. Any other negative id shows a visible
    // but empty field.
    const auto showId = [this](QLineEdit* edit, std::int64_t id) {
        details_->setRowVisible(edit, id != kMibInstanceNotApplicable);
        edit->setText(id >= 0 ? QString::number(id) : QString());
    };
    showId(edInstance, o ? o->lowInstance : kMibInstanceNotApplicable);
    showId(edHighInstance, o ? o->highInstance : kMibInstanceNotApplicable);
    // takesIndexText is false when no object is shown, so o is not null here.
    if (takesIndexText()) edInstance->setText(o->instanceText);
    edInstance->setToolTip(takesIndexText()
                               ? tr("The index values in order, separated by full stops: numbers, "
                                    "texts in double quotes, addresses as 192.168.1.1. The high "
                                    "instance id runs the last one when it is a number.")
                               : QString());
}

bool TfrmSnmpImport::takesIndexText() const
{
    const MibObject* o = CurrentNode;
    // An object with children is checked as the row itself; a leaf is checked through its parent.
    const MibObject* row = o && !o->children.empty() ? o : o ? o->parent : nullptr;
    return row && row->isTableRow() && mibRowTakesIndexText(m_mibtree, *row);
}

void TfrmSnmpImport::instanceEdited()
{
    if (Updating || !CurrentNode) return;
    const auto idOf = [](const QLineEdit* edit, std::int64_t stored) -> std::int64_t {
        // Text that is not a number gives -1, while a field that does not apply keeps its marker.
        if (stored == kMibInstanceNotApplicable) return stored;
        bool ok = false;
        const int id = edit->text().toInt(&ok);
        return ok ? id : -1;
    };
    // For index text, the low instance stays as stored and the text field holds the index values
    // instead.
    if (takesIndexText()) {
        setMibInstanceText(*CurrentNode, edInstance->text());
        setMibInstanceRange(*CurrentNode, CurrentNode->lowInstance,
                            idOf(edHighInstance, CurrentNode->highInstance));
        return;
    }
    setMibInstanceRange(*CurrentNode, idOf(edInstance, CurrentNode->lowInstance),
                        idOf(edHighInstance, CurrentNode->highInstance));
}

QString TfrmSnmpImport::statusText() const
{
    return status_->text();
}

void TfrmSnmpImport::applySearch()
{
    FlagGuard updating(Updating);
    for (int i = 0; i < tvMib->topLevelItemCount(); ++i) filterRows(tvMib->topLevelItem(i), false);
}

bool TfrmSnmpImport::filterRows(QTreeWidgetItem* item, bool ancestorMatches)
{
    const QString text = edSearch->text();
    const MibObject* o = objectOf(item);
    const bool matches = !text.trimmed().isEmpty() && o && mibObjectMatches(*o, text);
    bool below = false;
    for (int i = 0; i < item->childCount(); ++i)
        below = filterRows(item->child(i), ancestorMatches || matches) || below;
    const bool searching = !text.trimmed().isEmpty();
    // With an empty or blank search nothing is hidden. Otherwise a row stays visible when it
    // matches, when something below it matches, or when an ancestor matches.
    item->setHidden(searching && !matches && !below && !ancestorMatches);
    // A match deep down is shown without unfolding the tree by hand.
    if (searching && below) item->setExpanded(true);
    return matches || below;
}

void TfrmSnmpImport::rowCheckChanged(QTreeWidgetItem* item, int column)
{
    if (Updating || column != 0) return;
    MibObject* o = objectOf(item);
    if (!o) return;
    const Qt::CheckState state = item->checkState(0);
    setMibChecked(*o, state == Qt::Checked);
    // The rows below are set to the same state with Updating raised, so their itemChanged signals
    // return at the top instead of each calling setMibChecked again.
    FlagGuard updating(Updating);
    setCheckedBelow(item, state);
}

void TfrmSnmpImport::importMarked()
{
    TreeNode* target = selection_ ? selection_() : nullptr;
    // The refusal check also depends on whether any tree row is selected.
    const QString refusal = mibImportRefusal(target, !tvMib->selectedItems().isEmpty());
    if (!refusal.isEmpty()) {
        showError(this, refusal);
        return;
    }
    TreeNode* point = mibImportInsertionPoint(target);
    MibImportOutcome outcome;
    // The import runs inside changeTreeStructure at the insertion point, and outcome is filled by
    // the lambda.
    host_.changeTreeStructure(
        *point, [&] { outcome = importMibObjects(host_.configuration(), target, m_mibtree); });
    if (!outcome.refusal.isEmpty()) {
        showError(this, outcome.refusal);
        return;
    }
    const QString report = mibImportReport(outcome);
    status_->setText(report);
    // Only an import that added something reports a change to the configuration; otherwise the
    // report is also shown in a message box.
    if (outcome.added > 0)
        host_.configurationChanged(point);
    else
        showInformation(this, report, windowTitle());
}

}  // namespace telmara
