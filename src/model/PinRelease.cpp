#include "PinRelease.h"

#include <QCoreApplication>
#include <algorithm>

#include "Configuration.h"
#include "GpioRecords.h"
#include "NodeTypes.h"
#include "TagReferences.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// The node below "Inputs/Outputs settings" that carries `pin`, or null. A pin node borrows
// the whole GPIO record and names its pin by index.
const TreeNode* pinNode(const TreeNode& node, const TGPIOSettings& gpio, const TPinConfig& pin)
{
    for (const auto& child : node.children()) {
        const TNodeType type = child->type();
        const int index = child->pinIndex();
        if ((type == TNodeType::ntInput || type == TNodeType::ntOutput) && index >= 0 &&
            static_cast<std::size_t>(index) < gpio.gpio.size() &&
            &gpio.gpio[static_cast<std::size_t>(index)] == &pin)
            return child.get();
        if (const TreeNode* found = pinNode(*child, gpio, pin)) return found;
    }
    return nullptr;
}

}  // namespace

QString pinCurrentName(const TPinConfig& pin)
{
    return pin.selectedConfig == TGPIOConfigType::gpioOutput ? pin.NameAsOutput
                                                             : pin.NameAsInput;
}

QStringList pinReferencePlaces(Configuration& config, const TPinConfig& pin,
                               ReleasedPins releasedWithIt)
{
    QStringList places;
    const TGPIOSettings* gpio = config.gpioSettings();
    if (!gpio || !config.fGPIOSettings) return places;
    const TreeNode* own = pinNode(*config.fGPIOSettings, *gpio, pin);
    if (!own) return places;
    const QString name = pinCurrentName(pin);
    const QString socket = gpio->socketName(pin);
    // An empty name would match every reference of the socket.
    if (name.isEmpty()) return places;
    TreplaceTagContext ctx;
    InitReplaceContext(ctx, name, name, socket, socket, {});
    const QString place = QStringLiteral(" (%1.%2)").arg(socket, name);
    const auto released = [&](const TreeNode& node) {
        const TPinConfig* nodePin = node.pin();
        return nodePin && std::find(releasedWithIt.begin(), releasedWithIt.end(), nodePin) !=
                              releasedWithIt.end();
    };
    // Reads copies of the texts: the scan names places and never rewrites a reference. Pin
    // nodes have no children, so skipping one here skips all it holds.
    forEachTreeReferenceTexts(
        config.root(), nullptr, own,
        [&](TreeNode& node, const NodeReferenceTexts& texts, const QString& context) {
            if (released(node)) return;
            ctx.defaultUCDevName = context;
            int count = 0;
            forEachNodeReferenceText(texts, [&](const QString& text) {
                QString copy = text;
                count += ReplaceInText(copy, ctx);
            });
            if (count > 0) places << node.path().join(QStringLiteral("->")) + place;
        });
    return places;
}

QString pinReleaseRefusal(const TPinConfig& pin, const QStringList& places)
{
    return QCoreApplication::translate(
               "TfrmGPIOSettings",
               "You can not change output configuration \"%1\", because output is already "
               "used in following nodes:\r\n%2")
        .arg(pinCurrentName(pin), places.join(QStringLiteral("\r\n")));
}

bool canReleasePin(Configuration& config, const TPinConfig& pin, QString* refusal,
                   ReleasedPins releasedWithIt)
{
    const QStringList places = pinReferencePlaces(config, pin, releasedWithIt);
    if (places.isEmpty()) return true;
    if (refusal) *refusal = pinReleaseRefusal(pin, places);
    return false;
}

}  // namespace telmara
