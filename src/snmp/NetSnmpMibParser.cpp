#include "NetSnmpMibParser.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace telmara {

namespace {

// Deeper than any OID the library accepts; a deeper tree is cut, never recursed into.
constexpr int kMaxCopyDepth = 128;

// The reading under way, for the library's log callback.
struct Reading {
    MibReadResult* result = nullptr;
    int file = -1;
    std::vector<bool> fileFailed;
};

// "Cannot find module (INET-ADDRESS-MIB): At line 12 in /x/UPS-MIB.txt": the module, or empty
// for any other message.
QString missingModuleIn(const QString& text)
{
    static const QLatin1String prefix("Cannot find module (");
    if (!text.startsWith(prefix)) return {};
    const qsizetype end = text.indexOf(QLatin1Char(')'), prefix.size());
    return end < 0 ? QString() : text.mid(prefix.size(), end - prefix.size());
}

// A missing import costs the file only what depends on it: the parser's messages about it are
// warnings, and the file counts as read.
bool followsFromMissingImport(const QString& text)
{
    return text.startsWith(QLatin1String("Cannot find module (")) ||
           text.startsWith(QLatin1String("Did not find '"));
}

void noteMissingModule(Reading& reading, const QString& module)
{
    auto& missing = reading.result->missingModules;
    const MibMissingModule m{reading.file, module};
    if (std::find(missing.begin(), missing.end(), m) == missing.end()) missing.push_back(m);
}
Reading* g_reading = nullptr;

MibMessage::Level levelOf(int priority, const QString& text)
{
    if (followsFromMissingImport(text)) return MibMessage::Level::Warning;
    // Modules of one name in several folders: the preferred one is read, as asked. The search
    // path the library names is its default, not the folders it was given.
    if (text.startsWith(QLatin1String("Warning: Module ")) ||
        text.startsWith(QLatin1String("MIB search path:")))
        return MibMessage::Level::Info;
    if (priority <= LOG_ERR) return MibMessage::Level::Error;
    // The library reports every macro definition it skips; the standard modules hold them.
    if (priority == LOG_WARNING && !text.contains(QLatin1String("MACRO (lines")))
        return MibMessage::Level::Warning;
    return MibMessage::Level::Info;
}

int logToReading(int, int, void* serverArg, void*)
{
    const auto* message = static_cast<const snmp_log_message*>(serverArg);
    if (!g_reading || !message || !message->msg) return 0;
    const QString text = QString::fromLocal8Bit(message->msg).trimmed();
    if (text.isEmpty()) return 0;
    MibMessage m{levelOf(message->priority, text), g_reading->file, text};
    const QString missing = missingModuleIn(text);
    if (!missing.isEmpty() && g_reading->result->missingModules.size() < 1000)
        noteMissingModule(*g_reading, missing);
    if (m.level == MibMessage::Level::Error && m.file >= 0)
        g_reading->fileFailed[static_cast<std::size_t>(m.file)] = true;
    if (g_reading->result->messages.size() < 1000) g_reading->result->messages.push_back(m);
    return 0;
}

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QString moduleName(int modid)
{
    const module* m = find_module(modid);
    return m ? text(m->name) : QString();
}

// SIZE (6) of an OCTET STRING: one range whose ends are equal.
std::uint32_t fixedLengthOf(const tree& node)
{
    const range_list* r = node.ranges;
    if (node.type != TYPE_OCTETSTR || !r || r->next || r->low != r->high || r->low <= 0 ||
        r->low > 0xffff)
        return 0;
    return static_cast<std::uint32_t>(r->low);
}

std::unique_ptr<MibObject> copyObject(const tree& node, int depth)
{
    auto o = std::make_unique<MibObject>();
    o->label = text(node.label);
    o->subid = static_cast<std::uint32_t>(node.subid);
    o->type = node.type;
    o->access = node.access;
    for (const index_list* i = node.indexes; i; i = i->next)
        o->indexes.push_back({text(i->ilabel), i->isimplied != 0});
    o->augments = text(node.augments);
    o->description = text(node.description);
    o->module = moduleName(node.modid);
    o->fixedLength = fixedLengthOf(node);
    if (depth < kMaxCopyDepth) {
        // The library's child list follows no order every reading keeps; ours is by sub-id,
        // ties in the library's order.
        std::vector<const tree*> children;
        for (const tree* c = node.child_list; c; c = c->next_peer) children.push_back(c);
        std::stable_sort(children.begin(), children.end(),
                         [](const tree* a, const tree* b) { return a->subid < b->subid; });
        for (const tree* c : children) o->appendChild(copyObject(*c, depth + 1));
    }
    return o;
}

// The library's parser state for one reading: its messages come to us, never to stderr, and
// whatever it keeps on disk goes to a private folder that disappears afterwards.
class ParserSession {
public:
    explicit ParserSession(Reading& reading)
    {
        g_reading = &reading;
        snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, &logToReading,
                               nullptr);
        snmp_enable_calllog();
        if (state_.isValid())
            netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR,
                                  QFile::encodeName(state_.path()).constData());
        netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_ERRORS, 1);
        snmp_set_save_descriptions(1);
        init_mib_internals();
    }
    ~ParserSession()
    {
        shutdown_mib();
        snmp_unregister_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, &logToReading,
                                 nullptr, 1);
        snmp_disable_calllog();
        g_reading = nullptr;
    }
    ParserSession(const ParserSession&) = delete;
    ParserSession& operator=(const ParserSession&) = delete;

private:
    QTemporaryDir state_;
};

}  // namespace

MibReadResult parseMibModules(const MibReadRequest& request)
{
    MibReadResult result;
    Reading reading{&result, -1, std::vector<bool>(static_cast<std::size_t>(request.files.size()))};
    {
        ParserSession session(reading);
        // The library prefers the module it was shown last.
        for (auto folder = request.folders.crbegin(); folder != request.folders.crend(); ++folder)
            if (QFileInfo(*folder).isDir())
                add_mibdir(QFile::encodeName(QDir::toNativeSeparators(*folder)).constData());
        for (qsizetype i = 0; i < request.files.size(); ++i) {
            reading.file = static_cast<int>(i);
            const QString& file = request.files[i];
            // The library cannot tell a folder or a device from a module file.
            if (!QFileInfo(file).isFile() || !read_mib(QFile::encodeName(file).constData()))
                reading.fileFailed[static_cast<std::size_t>(i)] = true;
        }
        reading.file = -1;
        if (request.loadAll) read_all_mibs();
        for (const tree* root = get_tree_head(); root; root = root->next_peer)
            result.tree.roots.push_back(copyObject(*root, 0));
    }
    // Roots come in the library's order; ours go by sub-id like every other level.
    std::stable_sort(result.tree.roots.begin(), result.tree.roots.end(),
                     [](const auto& a, const auto& b) { return a->subid < b->subid; });
    for (std::size_t i = 0; i < reading.fileFailed.size(); ++i)
        if (reading.fileFailed[i]) result.failedFiles.push_back(static_cast<int>(i));
    return result;
}

}  // namespace telmara
