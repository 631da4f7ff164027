#pragma once
// The ports of the system followed by those of the listed-ports file (the modem simulator's
// pseudo-terminals, or ports named by hand). The file is read anew on every call, as its
// writer comes and goes.

#include <QString>
#include <memory>

#include "PortEnumerator.h"

namespace telmara {

class CombinedPortEnumerator : public PortEnumerator {
public:
    // `system` may be null (the listed ports alone); an empty path lists no extra ports.
    CombinedPortEnumerator(std::unique_ptr<PortEnumerator> system, QString portsFilePath);

    QList<ListedPort> serialPorts() override;
    QList<ListedPort> modemPorts() override;

    // The listed-ports file to use: $TELMARA_PORTS_FILE, else the program setting.
    static QString portsFilePath(const QString& settingValue);

private:
    QList<ListedPort> listed(ListedPortKind kind) const;

    std::unique_ptr<PortEnumerator> system_;
    QString portsFilePath_;
};

}  // namespace telmara
