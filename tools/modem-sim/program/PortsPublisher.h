#pragma once
// Publishes the module's ports in the listed-ports file the program reads, under the names the
// module's USB ports carry. No path: nothing is published.

#include <QString>

#include <utility>

namespace telmara {

struct PublishedPorts {
    QString atPort;
    QString debugPort;
    QString webPort;
};

class PortsPublisher {
public:
    explicit PortsPublisher(QString path) : path_(std::move(path)) {}
    ~PortsPublisher() { withdraw(); }
    PortsPublisher(const PortsPublisher&) = delete;
    PortsPublisher& operator=(const PortsPublisher&) = delete;

    const QString& path() const { return path_; }
    // Replaces the file at once, so a reader never sees half of it; false when it failed.
    bool publish(const PublishedPorts& ports);
    void withdraw();

    static QByteArray portsFileText(const PublishedPorts& ports);

private:
    QString path_;
};

}  // namespace telmara
