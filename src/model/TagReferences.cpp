#include "TagReferences.h"

#include "CommRecords.h"
#include "GpioRecords.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

char16_t folded(char16_t c)
{
    if (c < 128) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // Halves of surrogate pairs are compared as they are.
    if (QChar::isSurrogate(c)) return c;
    return QChar::toCaseFolded(c);
}

// Position of the first case-insensitive occurrence of `pattern` at or after `from`, or -1.
// Every pattern starts with a bracket, which has no letter case, so only brackets are
// candidates; the text is searched as it stands (no upper-cased copy), which keeps
// positions right for letters whose upper case is longer than the letter.
qsizetype findPattern(const QString& text, const QString& pattern, qsizetype from)
{
    const QStringView t(text);
    const QStringView p(pattern);
    const qsizetype m = p.size();
    while ((from = t.indexOf(p.front(), from)) >= 0 && from + m <= t.size()) {
        qsizetype k = 1;
        while (k < m && folded(t[from + k].unicode()) == folded(p[k].unicode())) ++k;
        if (k == m) return from;
        ++from;
    }
    return -1;
}

// Replaces every occurrence of `pattern`, continuing after the inserted text.
int replaceAll(QString& text, const QString& pattern, const QString& replacement)
{
    if (pattern.isEmpty()) return 0;
    int count = 0;
    qsizetype from = 0;
    while ((from = findPattern(text, pattern, from)) >= 0) {
        text.replace(from, pattern.size(), replacement);
        from += replacement.size();
        ++count;
    }
    return count;
}

// The texts of a command that name tags: a trap's tag list on an agent channel, a set
// command's values on a manager channel; Modbus commands hold none.
NodeReferenceTexts textsOfCommand(const TreeNode& node, TProtocol protocol)
{
    NodeReferenceTexts texts;
    auto* command = node.dataAs<TSnmpCommand>();
    if (!command) return texts;
    if (protocol == TProtocol::protocolSNMPAgent) texts.trapTags = &command->Oids;
    if (protocol == TProtocol::protocolSNMPManager) texts.setValues = &command->Values;
    return texts;
}

SchedEventActions* actionsOfValue(const TreeNode& node, TProtocol protocol)
{
    switch (protocol) {
        case TProtocol::protocolModbusRTUmaster:
        case TProtocol::protocolModbusTCPmaster:
            if (auto* v = node.dataAs<TValueRec>()) return &v->Actions;
            break;
        case TProtocol::protocolSNMPManager:
            if (auto* v = node.dataAs<TSNMPValue>()) return &v->Actions;
            break;
        default:
            break;
    }
    return nullptr;
}

}  // namespace

void InitReplaceContext(TreplaceTagContext& ctx, const QString& oldName, const QString& newName,
                        const QString& oldPrefix, const QString& newPrefix,
                        const QString& defaultPrefix)
{
    const QString s = oldName.toUpper();
    ctx.defaultUCDevName = defaultPrefix.toUpper();
    ctx.singleConfiguredUCdevName.clear();
    ctx.oldUppercasedDeviceName = oldPrefix.toUpper();
    ctx.newDeviceName = newPrefix;
    ctx.oldUppercasedShortTagName = u'[' + s + u']';
    ctx.oldShortTagNameLen = static_cast<int>(ctx.oldUppercasedShortTagName.size());
    // With both names empty a device is renamed: every full reference to it follows.
    if (oldName.isEmpty() && newName.isEmpty()) {
        ctx.oldUppercasedFullTagName = u'[' + oldPrefix.toUpper() + u'.';
        ctx.newFullTagName = u'[' + newPrefix + u'.';
    } else {
        ctx.oldUppercasedFullTagName = u'[' + oldPrefix.toUpper() + u'.' + s + u']';
        ctx.newFullTagName = u'[' + newPrefix + u'.' + newName + u']';
    }
    ctx.oldFullTagNameLen = static_cast<int>(ctx.oldUppercasedFullTagName.size());
    ctx.newShortTagName = u'[' + newName + u']';
}

int ReplaceInText(QString& text, const TreplaceTagContext& ctx)
{
    // Every reference starts with a bracket; most texts hold none.
    if (!text.contains(u'[')) return 0;
    int count = 0;
    if (ctx.defaultUCDevName == ctx.oldUppercasedDeviceName)
        count += replaceAll(text, ctx.oldUppercasedShortTagName, ctx.newShortTagName);
    count += replaceAll(text, ctx.oldUppercasedFullTagName, ctx.newFullTagName);
    return count;
}

int ReplaceInActions(SchedEventActions& actions, const TreplaceTagContext& ctx)
{
    int count = 0;
    for (auto& ptr : actions) {
        TSchedEventAction& a = *ptr;
        forEachReferenceText(a, [&](QString& text) { count += ReplaceInText(text, ctx); });
        // A task is referred to as a whole field; the rewrite is not counted.
        if (a.ActionType == TTaskType::tsExecuteTask &&
            a.CommandName.compare(ctx.oldUppercasedShortTagName, Qt::CaseInsensitive) == 0)
            a.CommandName = ctx.newShortTagName;
    }
    return count;
}

int ReplaceInNodeTexts(const NodeReferenceTexts& texts, const TreplaceTagContext& ctx)
{
    int count = texts.actions ? ReplaceInActions(*texts.actions, ctx) : 0;
    const NodeReferenceTexts others{nullptr, texts.formula, texts.trapTags, texts.setValues};
    forEachNodeReferenceText(others, [&](QString& text) { count += ReplaceInText(text, ctx); });
    return count;
}

void CopyActions(const SchedEventActions& source, SchedEventActions& target,
                 const TreplaceTagContext& ctx)
{
    target = source;  // deep copy; panel references are cleared
    ReplaceInActions(target, ctx);
}

void forEachTreeReferenceTexts(TreeNode& treeRoot, const Record* skipNodeWithData,
                               const TreeNode* skipNode, const TreeReferenceTextsVisitor& visit)
{
    TProtocol protocol = TProtocol::protocolNone;
    static const QString kVariablesContext = QStringLiteral("VAR");
    static const QString kSystemContext = QStringLiteral("SYS");
    QString context;

    TreeNode* n = treeRoot.firstChild();
    while (n) {
        if ((skipNodeWithData && n->data() == skipNodeWithData) || n == skipNode) {
            // Skip the node and its whole subtree: continue after its last descendant.
            TreeNode* last = n;
            while (last->childCount() > 0) last = last->lastChild();
            n = last->nextWithin(&treeRoot);
            continue;
        }
        NodeReferenceTexts texts;
        switch (n->type()) {
            case TNodeType::ntDevice:
                if (auto* d = n->dataAs<TBasicDevice>()) context = d->Name.toUpper();
                break;
            case TNodeType::ntValue:
                texts.actions = actionsOfValue(*n, protocol);
                break;
            case TNodeType::ntCommand:
                texts = textsOfCommand(*n, protocol);
                break;
            case TNodeType::ntTask:
                context.clear();
                if (auto* t = n->dataAs<TTask>()) texts.actions = &t->Actions;
                break;
            case TNodeType::ntInput:
            case TNodeType::ntOutput:
                if (TPinConfig* pin = n->pin()) {
                    context = n->dataAs<TGPIOSettings>()->socketName(*pin).toUpper();
                    texts.actions = &pin->Actions;
                }
                break;
            case TNodeType::ntVariables:
                context = kVariablesContext;
                break;
            case TNodeType::ntVariable:
                if (auto* v = n->dataAs<TVariableRec>()) {
                    texts.actions = &v->Actions;
                    texts.formula = &v->Formula;
                }
                break;
            case TNodeType::ntSystemTags:
                context = kSystemContext;
                break;
            case TNodeType::ntSystemValue:
                // Built-in values carry actions too; leaving them out would keep stale
                // references after a rename and let a referenced tag be deleted.
                if (auto* v = n->dataAs<TSystemValueRec>()) texts.actions = &v->Actions;
                break;
            case TNodeType::ntCommChannel:
                if (auto* ch = n->dataAs<TCommChannelRec>()) protocol = ch->protocol;
                break;
            default:
                break;
        }
        if (texts.actions || texts.formula || texts.trapTags || texts.setValues)
            visit(*n, texts, context);
        n = n->nextWithin(&treeRoot);
    }
}

void ChangeTagNameEveryWhere(TreeNode& treeRoot, const QString& foldShortTagName,
                             const QString& fnewShortTagName, const QString& foldDeviceName,
                             const QString& fnewDeviceName, QStringList* changedPlaces,
                             const Record* skipNodeWithData, const TreeNode* skipNode)
{
    if (foldShortTagName == fnewShortTagName && foldDeviceName == fnewDeviceName && !changedPlaces)
        return;
    TreplaceTagContext ctx;
    InitReplaceContext(ctx, foldShortTagName, fnewShortTagName, foldDeviceName, fnewDeviceName, {});
    forEachTreeReferenceTexts(
        treeRoot, skipNodeWithData, skipNode,
        [&](TreeNode& n, const NodeReferenceTexts& texts, const QString& context) {
            ctx.defaultUCDevName = context;
            if (ReplaceInNodeTexts(texts, ctx) > 0 && changedPlaces)
                changedPlaces->append(
                    n.path().join(QStringLiteral("->")) +
                    QStringLiteral(" (%1.%2)").arg(foldDeviceName, foldShortTagName));
        });
}

}  // namespace telmara
