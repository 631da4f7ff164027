#include "PinRelease.h"

#include <QCoreApplication>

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

QStringList pinReferencePlaces(Configuration& config, const TPinConfig& pin)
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
    ChangeTagNameEveryWhere(config.root(), name, name, socket, socket, &places, nullptr, own);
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

bool canReleasePin(Configuration& config, const TPinConfig& pin, QString* refusal)
{
    const QStringList places = pinReferencePlaces(config, pin);
    if (places.isEmpty()) return true;
    if (refusal) *refusal = pinReleaseRefusal(pin, places);
    return false;
}

}  // namespace telmara
