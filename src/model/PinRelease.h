#pragma once
// Whether an input or output may change direction, become unused or disappear: only while
// nothing else in the configuration refers to its tag.

#include <QString>
#include <QStringList>
#include <span>

namespace telmara {

class Configuration;
struct TPinConfig;

// The pin's tag name as it stands: the output name for an output, the input name otherwise.
QString pinCurrentName(const TPinConfig& pin);

// The pins (entries of the configuration's GPIO record) whose actions go away with the change
// being checked: references from their nodes hold nothing, as references from inside a
// deleted subtree do not hold a delete.
using ReleasedPins = std::span<const TPinConfig* const>;

// One line per node whose actions refer to the pin's tag ("[socket.name]"). The pin's own
// node and the nodes of `releasedWithIt` are skipped, and a pin that has no node in the tree
// refers to nothing, so both give an empty list.
QStringList pinReferencePlaces(Configuration& config, const TPinConfig& pin,
                               ReleasedPins releasedWithIt = {});

// The refusal shown when `places` keep the pin from changing.
QString pinReleaseRefusal(const TPinConfig& pin, const QStringList& places);

// True when the pin may change; otherwise fills `refusal` with the message to show.
bool canReleasePin(Configuration& config, const TPinConfig& pin, QString* refusal = nullptr,
                   ReleasedPins releasedWithIt = {});

}  // namespace telmara
