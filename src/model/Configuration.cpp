/*
 * Builds and tears down a configuration's node tree and answers the tree queries used elsewhere.
 * NewConfiguration clears the tree, creates the twelve fixed roots with default records through
 * buildRoots, adds the built-in system values and commands, then appends one channel. The f*
 * members point at the fixed nodes and are nulled before those nodes go. A node either owns its
 * record or borrows one from an owning node, as the settings pages and string pages do, and the
 * GPIO pin nodes point into the GPIO record. The free functions walk parents or children from a
 * given node.
 */
#include "Configuration.h"

#include "CommRecords.h"
#include "GpioRecords.h"
#include "PinLayouts.h"
#include "PortTable.h"
#include "RecordDefaults.h"
#include "SettingsRecords.h"
#include "StandardTimeZoneName.h"
#include "SystemTagTables.h"
#include "TagRecords.h"

namespace telmara {

namespace {

// The node takes ownership of the record if one is given. The returned pointer is owned by
// `parent`.
TreeNode* addNode(TreeNode& parent, TNodeType type, const QString& caption, int image,
                  std::unique_ptr<Record> record = nullptr)
{
    auto node = std::make_unique<TreeNode>(type, caption, image);
    if (record) node->setOwnedData(std::move(record));
    return parent.appendChild(std::move(node));
}

std::unique_ptr<TGSMSettings> defaultGsmSettings()
{
    auto gsm = std::make_unique<TGSMSettings>();
    gsm->pinCode = QString::fromLatin1(kDefaultPinCode);
    gsm->RegisterAutomatically = true;
    gsm->ManualLAI = QStringLiteral("25002");
    gsm->useGPRS = true;
    gsm->gprsDNS = QStringLiteral("0.0.0.0");
    gsm->RAT = TRAT::ratDualPrefer3g;
    return gsm;
}

std::unique_ptr<TSystemSettings> defaultSystemSettings(const ProgramDefaults& defaults)
{
    auto s = std::make_unique<TSystemSettings>();
    s->ModemModel = TModemModel::TNone;
    s->TimeSyncSource = TTimeSync::spInternet;
    // The local standard time-zone name is cut to at most 32 characters.
    s->TimeZoneSelectedStandard = currentStandardTimeZoneName().left(32);
    s->SystemAbonentsGroup = 1;
    s->MessageSendDelay = 5;
    s->IgnoreControlMessageTime = 2;
    s->NTPServer = defaults.ntpServer;
    s->DTSyncStatusMessage = TDTSyncStatusMessage::dtMessageAnytimeAlways;
    s->MessagesPrefix = QStringLiteral("[%DEVICENAME%]");
    s->UseCommonPrefix = true;
    s->DevicePwd = defaults.devicePassword;
    s->SendMessagesBehaviour = TSendMessagesBehaviour::smbSendWithAllWays;
    s->SendWayPriority1 = 4;
    s->SendWayPriority2 = 1;
    s->SendWayPriority3 = 2;
    return s;
}

}  // namespace

Configuration::Configuration(ProgramDefaults defaults) : defaults_(std::move(defaults))
{
    // A new object already holds the default tree with one channel.
    NewConfiguration();
}

TSystemSettings* Configuration::systemSettings() const
{
    // Null after ClearTree; otherwise the record the node currently holds.
    return fSystemSettings ? fSystemSettings->dataAs<TSystemSettings>() : nullptr;
}

TGPIOSettings* Configuration::gpioSettings() const
{
    return fGPIOSettings ? fGPIOSettings->dataAs<TGPIOSettings>() : nullptr;
}

TModemModel Configuration::modemModel() const
{
    const TSystemSettings* s = systemSettings();
    // With no system settings the model is TNone, which appendChannel then uses to pick a port.
    return s ? s->ModemModel : TModemModel::TNone;
}

void Configuration::ClearTree()
{
    // The fixed pointers are nulled first, since the nodes they point at are freed below.
    fGSMSettings = fSystemSettings = fGPIOSettings = fGPIOInputs = fGPIOOutputs = nullptr;
    fCommChannels = fVariables = fStrings = fScheduler = fIncomingCallsSettings = nullptr;
    fRemoteComPort = fRecipients = fRecipientGroups = fSystemTags = nullptr;
    // Nodes free their children before their own record, so no borrowed record is used
    // after it was freed and none is freed twice.
    root_.removeAllChildren();
    // The recipients and the id registry are not part of the tree, so they are emptied separately.
    recipients_.reset();
    uniqueIds_.clear();
}

void Configuration::NewConfiguration()
{
    // The order matters: createSystemTags needs fSystemTags and its two folders, and appendChannel
    // needs fCommChannels and the system settings for the modem model.
    ClearTree();
    buildRoots();
    createSystemTags();
    appendChannel();
}

void Configuration::buildRoots()
{
    fGSMSettings = addNode(root_, TNodeType::ntGSMSettings, QStringLiteral("GSM Settings"),
                           image::GSMSettings, defaultGsmSettings());

    fSystemSettings = addNode(root_, TNodeType::ntSystemSettings,
                              QStringLiteral("System settings"), image::SystemSettings,
                              defaultSystemSettings(defaults_));
    // The four pages have no record of their own; each borrows the system settings record, so
    // editing any page edits that one record.
    const std::pair<const char*, int> pages[] = {{"Clock", image::PageClock},
                                                 {"Messages", image::PageMessages},
                                                 {"Email", image::PageEmail},
                                                 {"Telegram", image::PageTelegram}};
    for (const auto& [caption, image] : pages) {
        TreeNode* page = addNode(*fSystemSettings, TNodeType::ntSystemSettings,
                                 QString::fromLatin1(caption), image);
        page->setBorrowedData(fSystemSettings->data());
    }

    // GPIO settings start with the layout of TModem_PX1_ZEL. The Inputs and Outputs nodes are
    // created empty here.
    fGPIOSettings = addNode(root_, TNodeType::ntGPIOSettings,
                            QStringLiteral("Inputs/Outputs settings"), image::GPIOSettings,
                            buildGpioSettings(TModemModel::TModem_PX1_ZEL));
    fGPIOInputs = addNode(*fGPIOSettings, TNodeType::ntInputs, QStringLiteral("Inputs"),
                          image::InputsOutputs);
    fGPIOOutputs = addNode(*fGPIOSettings, TNodeType::ntOutputs, QStringLiteral("Outputs"),
                           image::InputsOutputs);

    fCommChannels = addNode(root_, TNodeType::ntCommChannels,
                            QStringLiteral("Communication channels"), image::Channel);

    auto variables = std::make_unique<TVariablesCommon>();
    variables->AskGroup = 1;
    variables->StoreOption = TStoreOption::soChanged;
    fVariables = addNode(root_, TNodeType::ntVariables, QStringLiteral("Variables"),
                         image::Variables, std::move(variables));

    auto strings = std::make_unique<TModemStrings>();
    strings->SystemStrings = defaultSystemStrings();
    fStrings = addNode(root_, TNodeType::ntModemStrings, QStringLiteral("Strings of the modem"),
                       image::ModemStrings, std::move(strings));
    // Both string pages borrow the strings record owned by fStrings.
    addNode(*fStrings, TNodeType::ntSystemStrings, QStringLiteral("System strings"),
            image::ModemStrings)
        ->setBorrowedData(fStrings->data());
    addNode(*fStrings, TNodeType::ntUserStrings, QStringLiteral("User strings"),
            image::ModemStrings)
        ->setBorrowedData(fStrings->data());

    fScheduler = addNode(root_, TNodeType::ntScheduler, QStringLiteral("Scheduled tasks"),
                         image::Scheduler);

    auto calls = std::make_unique<TIncomingCalls>();
    calls->CSDAbonentsGroup = 1;
    calls->ComTimeout = 1000;
    fIncomingCallsSettings = addNode(root_, TNodeType::ntIncomingCalls,
                                     QStringLiteral("Incoming calls settings"),
                                     image::IncomingCalls, std::move(calls));

    auto web = std::make_unique<TRemoteComPortSettings>();
    web->UseRemoteComPort = true;
    web->RemoteComPortAbonentsGroup = 1;
    web->CancelConnectionInMins = 5;
    web->PreserveConnectionIfMonitoring = true;
    fRemoteComPort = addNode(root_, TNodeType::ntRemoteComPort, QStringLiteral("Web server"),
                             image::RemoteComPort, std::move(web));

    fRecipients = addNode(root_, TNodeType::ntSubscribers, QStringLiteral("Subscribers"),
                          image::Subscribers);
    fRecipientGroups = addNode(root_, TNodeType::ntSubscriberGroups,
                               QStringLiteral("Subscriber groups"), image::SubscriberGroups);

    auto systemTags = std::make_unique<TSystemTags>();
    systemTags->AskGroup = 1;
    fSystemTags = addNode(root_, TNodeType::ntSystemTags, QStringLiteral("System tags"),
                          image::SystemTags, std::move(systemTags));
    // Values must be added before Commands, because systemCommandsFolder takes the second child.
    addNode(*fSystemTags, TNodeType::ntValuesFolder, QStringLiteral("Values"),
            image::ValuesFolder, newDeviceValuesFolder());
    addNode(*fSystemTags, TNodeType::ntCommandsFolder, QStringLiteral("Commands"),
            image::CommandsFolder);
}

TreeNode* Configuration::systemValuesFolder() const
{
    if (!fSystemTags) return nullptr;
    TreeNode* first = fSystemTags->firstChild();
    if (first && first->is(TNodeType::ntValuesFolder)) return first;
    return fSystemTags->child(1);
}

TreeNode* Configuration::systemCommandsFolder() const
{
    return fSystemTags ? fSystemTags->child(1) : nullptr;
}

void Configuration::createSystemTags()
{
    // Built-in ids are entered first, so a user tag read later with one of them gets a
    // fresh id instead of sharing it.
    TreeNode* values = systemValuesFolder();
    TreeNode* commands = systemCommandsFolder();
    // Without both folders, as after ClearTree, nothing is created.
    if (!values || !commands) return;

    for (const SystemValueInfo& info : systemValueTable()) {
        uniqueIds_.reserve(info.uniqueId);
        QString path = QString::fromLatin1(kSystemValuesGroupPath);
        // The group path is split on '/' with empty parts dropped, so a leading, doubled or
        // trailing slash adds no group.
        if (!path.endsWith('/')) path += '/';
        const QStringList parts = path.split('/', Qt::SkipEmptyParts);
        TreeNode* folder = values;
        for (int i = 0; i < parts.size(); ++i) {
            // The same lookup the document reader uses for stored system-value groups, so
            // both agree on which "gsm" group holds the built-in values.
            TreeNode* group = MainTreeChildNodeByName(folder, parts[i]);
            if (!group) {
                auto rec = newValuesGroup(parts[i]);
                // For a path of two parts, the outer group inherits its storage option and only
                // the innermost one stores changed values.
                rec->StoreOption =
                    i == parts.size() - 1 ? TStoreOption::soChanged : TStoreOption::soInherit;
                group = addNode(*folder, TNodeType::ntValuesGroup, parts[i],
                                image::ValuesFolder, std::move(rec));
            }
            folder = group;
        }
        const QString name = QString::fromLatin1(info.name);
        // A value whose name already exists in its group is kept and not created again.
        if (MainTreeChildNodeByName(folder, name)) continue;
        auto rec = std::make_unique<TSystemValueRec>();
        rec->UniqueId = info.uniqueId;
        rec->Name = name;
        rec->Comment = QString::fromLatin1(info.comment);
        rec->ValueType = info.valueType;
        rec->DecimalPlaces = info.decimalPlaces;
        addNode(*folder, TNodeType::ntSystemValue, name, image::Value, std::move(rec));
    }

    for (const SystemCommandInfo& info : systemCommandTable()) {
        // Command ids are registered even when the command already exists, so its id stays taken.
        uniqueIds_.reserve(info.uniqueId);
        const QString name = QString::fromLatin1(info.name);
        if (MainTreeChildNodeByName(commands, name)) continue;
        auto rec = std::make_unique<TSystemCommandRec>();
        rec->UniqueID = info.uniqueId;
        rec->Name = name;
        rec->Comment = QString::fromLatin1(info.comment);
        rec->AcceptGroup = 1;
        rec->CommandSendReaction = TResultSendReaction::rsrSendIfError;
        addNode(*commands, TNodeType::ntSystemCommand, name, image::Command, std::move(rec));
    }
}

void Configuration::replaceGpioSettings(std::unique_ptr<TGPIOSettings> settings)
{
    // Does nothing when the tree has no GPIO root or no record is given.
    if (!fGPIOSettings || !settings) return;
    // The pin nodes point into the old record: they go before it is freed.
    if (fGPIOInputs) fGPIOInputs->removeAllChildren();
    if (fGPIOOutputs) fGPIOOutputs->removeAllChildren();
    fGPIOSettings->setOwnedData(std::move(settings));
    // The pin nodes are rebuilt from the new record after it is in place.
    UpdateMainTreeGPIONodes(*fGPIOSettings);
}

TreeNode* Configuration::appendChannel()
{
    if (!fCommChannels) return nullptr;
    const TModemModel model = modemModel();
    // With no free port the channel gets kNoPortId; otherwise it gets the first id of the first
    // free port.
    const TPortDescription* port = getFirstAvailablePort(model, fCommChannels);
    const std::uint8_t portId = port ? ord(port->PortIds.front()) : kNoPortId;
    auto channel = newChannelRecord(portId);
    // The caption is derived from the model and the new record, so it is computed before the
    // record moves into the node.
    const QString caption = channelCaption(model, *channel);
    return addNode(*fCommChannels, TNodeType::ntCommChannel, caption, image::Channel,
                   std::move(channel));
}

TreeNode* nearestAncestorOfType(const TreeNode* node, TNodeType type)
{
    // The search includes `node` itself. The const_cast lets callers holding a const node get a
    // mutable one back.
    for (const TreeNode* n = node; n; n = n->parent())
        if (n->is(type)) return const_cast<TreeNode*>(n);
    return nullptr;
}

TreeNode* DevicesNode(const TreeNode* node)
{
    if (!node) return nullptr;
    if (TreeNode* channel = nearestAncestorOfType(node, TNodeType::ntCommChannel)) return channel;
    // Outside any channel the walk climbs to the node with no parent, which for a node of this
    // tree is the invisible root.
    const TreeNode* top = node;
    while (top->parent()) top = top->parent();
    return const_cast<TreeNode*>(top);
}

TProtocol MainTreeRelatedProtocol(const TreeNode* node)
{
    TreeNode* found = DevicesNode(node);
    // protocolNone when no channel lies at or above the node, or when the channel has no channel
    // record.
    if (!found || !found->is(TNodeType::ntCommChannel)) return TProtocol::protocolNone;
    const auto* ch = found->dataAs<TCommChannelRec>();
    return ch ? ch->protocol : TProtocol::protocolNone;
}

bool MainTreeNodeBelongsToSystemTags(const TreeNode* node)
{
    // True for the system tags root itself and for everything under it.
    return nearestAncestorOfType(node, TNodeType::ntSystemTags) != nullptr;
}

TreeNode* MainTreeChildNodeByName(const TreeNode* node, const QString& childName)
{
    if (!node) return nullptr;
    // nextWithin(node) keeps the walk inside the node's subtree; the first caption match is
    // returned, and null when there is none.
    for (TreeNode* n = node->firstChild(); n; n = n->nextWithin(node))
        if (n->caption() == childName) return n;
    return nullptr;
}

}  // namespace telmara
