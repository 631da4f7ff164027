/*
 * Builds the fresh per-model GPIO record, in which every pin starts unused, and holds the table of
 * extension modules. It also rebuilds the tree's pin nodes from a GPIO record. Pin nodes borrow
 * the whole record and name their pin by index, so the rebuild must run again whenever the
 * record's pins change. Only pins configured as inputs or outputs get a node. Each node is filed
 * under a folder named after its socket, and the folders are then sorted by caption.
 */
#include "PinLayouts.h"

#include <algorithm>
#include <array>

#include "TreeNode.h"

namespace telmara {

namespace {

// Searched by id through findExtensionModule, which returns the first entry with that id.
constexpr std::array<TGHExtIO, 6> kExtensionModules{{
    {"ext", 53, "WBIO-DI-WD-14", 14, 0, 14, false},
    {"ext", 55, "WBIO-DI-DR-8", 8, 0, 8, false},
    {"ext", 63, "WBIO-DO-R10A-8", 0, 8, 8, false},
    {"mod", 200, "WBE2-DO-R6C-1", 0, 1, 1, false},
    {"mod", 201, "WBE2-DI-DR-3", 3, 0, 3, false},
    {"mod", 202, "WBE2-AO-10V-2", 0, 2, 2, true},
}};

// Names come from the pin number: pin 8 becomes "Input8" and "Output8". The `analogue` flag is
// stored in Podtyazhka.
TPinConfig unusedPin(std::uint8_t socket, std::uint8_t pinNumber, bool canActAsInput,
                     bool analogue = false)
{
    TPinConfig pin;
    pin.selectedConfig = TGPIOConfigType::gpioNotUse;
    pin.modemSocketIx = socket;
    pin.modemPinIx = pinNumber;
    pin.canActAsInput = canActAsInput;
    pin.NameAsInput = QStringLiteral("Input%1").arg(pinNumber);
    pin.NameAsOutput = QStringLiteral("Output%1").arg(pinNumber);
    pin.StoreOption = TStoreOption::soChanged;
    pin.Podtyazhka = analogue;
    return pin;
}

void sortByCaption(TreeNode& node)
{
    std::vector<std::unique_ptr<TreeNode>> order;
    while (node.childCount() > 0) order.push_back(node.takeChild(0));
    // The sort is stable and ignores case, so equal captions keep their tree order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a->caption().compare(b->caption(), Qt::CaseInsensitive) < 0;
    });
    for (auto& c : order) node.appendChild(std::move(c));
    // Recursion sorts the pin nodes inside each socket folder too.
    for (const auto& c : node.children()) sortByCaption(*c);
}

// Returns the first socket folder with that caption, creating one at the end when none exists.
TreeNode* socketFolder(TreeNode& folder, const QString& socketName)
{
    for (const auto& c : folder.children())
        if (c->is(TNodeType::ntSocketFolder) && c->caption() == socketName) return c.get();
    return folder.appendChild(
        std::make_unique<TreeNode>(TNodeType::ntSocketFolder, socketName, image::SocketFolder));
}

}  // namespace

std::unique_ptr<TGPIOSettings> buildGpioSettings(TModemModel model)
{
    auto s = std::make_unique<TGPIOSettings>();
    s->askGroup = 1;
    switch (model) {
    case TModemModel::TModem_KA50_ZEL:
        s->ModemSockets = {QStringLiteral("gpio")};
        // Seven pins, numbers 4 to 10, all on socket 0 ("gpio") and all able to act as inputs.
        for (std::uint8_t n = 4; n <= 10; ++n) s->gpio.push_back(unusedPin(0, n, true));
        s->gpio.resize(10);  // three unconfigured placeholders, never shown
        break;
    case TModemModel::TModem_PX2_ZEL:
        s->ModemSockets = {QStringLiteral("gpi"), QStringLiteral("gpo")};
        // Pin 1 is the analogue input.
        for (std::uint8_t n : {1, 8, 17, 18, 21})
            s->gpio.push_back(unusedPin(0, n, true, n == 1));
        for (std::uint8_t n : {6, 7, 16, 19, 20, 22, 23})
            s->gpio.push_back(unusedPin(1, n, false));
        break;
    case TModemModel::TGH_R_ZEL:
        // The controller gets sockets but no pins: ten fixed slots, four of them unnamed, then
        // "ext1" to "ext8" at indexes 10 to 17.
        s->ModemSockets = {QStringLiteral("onboard"), QStringLiteral("w1"),
                           QStringLiteral("w2"),      QStringLiteral("gps"),
                           QStringLiteral("mod1"),    QStringLiteral("mod2"),
                           {},                        {},
                           {},                        {}};
        for (int i = 1; i <= 8; ++i) s->ModemSockets.append(QStringLiteral("ext%1").arg(i));
        break;
    // These models get no sockets and no pins, only askGroup 1.
    case TModemModel::TNone:
    case TModemModel::TModem_PX1_ZEL:
    case TModemModel::TDatasource_HRB:
        break;
    }
    return s;
}

std::span<const TGHExtIO> extensionModules() { return kExtensionModules; }

const TGHExtIO* findExtensionModule(std::uint8_t id)
{
    for (const auto& m : kExtensionModules)
        if (m.id == id) return &m;
    return nullptr;
}

void UpdateMainTreeGPIONodes(TreeNode& gpioRoot)
{
    auto* settings = gpioRoot.dataAs<TGPIOSettings>();
    TreeNode* inputs = nullptr;
    TreeNode* outputs = nullptr;
    for (const auto& c : gpioRoot.children()) {
        if (c->is(TNodeType::ntInputs)) inputs = c.get();
        if (c->is(TNodeType::ntOutputs)) outputs = c.get();
    }
    // Without both folders the tree stays exactly as it was.
    if (!inputs || !outputs) return;
    // Both folders are cleared before the settings are checked, so a node with no GPIO record ends
    // up with empty folders.
    inputs->removeAllChildren();
    outputs->removeAllChildren();
    if (!settings) return;

    for (std::size_t i = 0; i < settings->gpio.size(); ++i) {
        const TPinConfig& pin = settings->gpio[i];
        // A pin set as an input that cannot act as one gets no node at all.
        const bool asInput =
            pin.selectedConfig == TGPIOConfigType::gpioInput && pin.canActAsInput;
        const bool asOutput = pin.selectedConfig == TGPIOConfigType::gpioOutput;
        if (!asInput && !asOutput) continue;
        // The pin's socket decides the folder, so pins of one socket share a folder.
        TreeNode* folder = socketFolder(asInput ? *inputs : *outputs, settings->socketName(pin));
        auto node = std::make_unique<TreeNode>(asInput ? TNodeType::ntInput : TNodeType::ntOutput,
                                               asInput ? pin.NameAsInput : pin.NameAsOutput,
                                               image::InputsOutputs);
        // Every pin node shares the same settings record and is told apart only by its index into
        // gpio.
        node->setBorrowedData(settings);
        node->setPinIndex(static_cast<int>(i));
        folder->appendChild(std::move(node));
    }
    sortByCaption(*inputs);
    sortByCaption(*outputs);
}

}  // namespace telmara
