#pragma once
// One configuration: the node tree with its fixed roots, the recipients and groups, and the
// registry of tag ids. Everything that edits a configuration works on this object; the
// main window holds one and shows it.

#include <QString>
#include <memory>

#include "Enums.h"
#include "ProgramDefaults.h"
#include "Recipients.h"
#include "TreeNode.h"
#include "UniqueIdRegistry.h"

namespace telmara {

struct TSystemSettings;
struct TGPIOSettings;

class Configuration {
public:
    explicit Configuration(ProgramDefaults defaults = {});
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // Replaces the whole configuration by a new one: twelve roots, default settings,
    // system tags and strings, and one communication channel.
    void NewConfiguration();
    // Frees every node and record and empties the recipients and the id registry.
    void ClearTree();
    // Creates the built-in values and commands that are missing.
    void createSystemTags();

    // The invisible node whose children are the top-level nodes.
    TreeNode& root() { return root_; }
    const TreeNode& root() const { return root_; }
    Recipients& recipients() { return recipients_; }
    const Recipients& recipients() const { return recipients_; }
    UniqueIdRegistry& uniqueIds() { return uniqueIds_; }
    const ProgramDefaults& programDefaults() const { return defaults_; }

    // Fixed nodes; null only between ClearTree and NewConfiguration.
    TreeNode* fGSMSettings = nullptr;
    TreeNode* fSystemSettings = nullptr;
    TreeNode* fGPIOSettings = nullptr;
    TreeNode* fGPIOInputs = nullptr;
    TreeNode* fGPIOOutputs = nullptr;
    TreeNode* fCommChannels = nullptr;
    TreeNode* fVariables = nullptr;
    TreeNode* fStrings = nullptr;
    TreeNode* fScheduler = nullptr;
    TreeNode* fIncomingCallsSettings = nullptr;
    TreeNode* fRemoteComPort = nullptr;
    TreeNode* fRecipients = nullptr;
    TreeNode* fRecipientGroups = nullptr;
    TreeNode* fSystemTags = nullptr;

    // The device password last read from a document.
    QString devicePwd;

    TSystemSettings* systemSettings() const;
    TGPIOSettings* gpioSettings() const;
    TModemModel modemModel() const;

    // Puts a new GPIO record in place of the current one (another model, a document read)
    // and rebuilds the pin nodes, which would otherwise point into the freed record.
    void replaceGpioSettings(std::unique_ptr<TGPIOSettings> settings);

    // Appends a channel with the defaults of a new channel on the first free port of the
    // configuration's model (255 when there is none).
    TreeNode* appendChannel();

    // A fresh id for a new tag, never used by another tag of this configuration.
    std::uint32_t newTagId() { return uniqueIds_.newTagId(); }
    // The registry rule for an id read from a document.
    std::uint32_t AcquireUniqueId(std::uint32_t storedId)
    {
        return uniqueIds_.AcquireUniqueId(storedId);
    }

    // The system-tags "Values" and "Commands" folders.
    TreeNode* systemValuesFolder() const;
    TreeNode* systemCommandsFolder() const;

private:
    void buildRoots();

    ProgramDefaults defaults_;
    TreeNode root_{TNodeType::ntNone, {}, -1};
    Recipients recipients_;
    UniqueIdRegistry uniqueIds_;
};

// Tree queries. Each takes the node it starts from; null gives the "nothing" result.

// The nearest channel at or above `node`; else the top-level node above it.
TreeNode* DevicesNode(const TreeNode* node);
TProtocol MainTreeRelatedProtocol(const TreeNode* node);
bool MainTreeNodeBelongsToSystemTags(const TreeNode* node);
// The first node below `node`, in pre-order, whose caption equals `childName` exactly.
// The search stays inside the node's own subtree, so a lookup never finds a node of
// another branch.
TreeNode* MainTreeChildNodeByName(const TreeNode* node, const QString& childName);
// The nearest node at or above `node` of the given kind.
TreeNode* nearestAncestorOfType(const TreeNode* node, TNodeType type);

}  // namespace telmara
