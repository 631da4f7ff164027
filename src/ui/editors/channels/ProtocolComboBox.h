#pragma once
// The channel's protocol drop-down. Its list is rebuilt each time it drops down, from the
// protocols the channel's port offers; closed, it shows the stored protocol's text whatever
// the list holds.

#include <QComboBox>
#include <QList>
#include <functional>

#include "model/Enums.h"

namespace telmara {

class ProtocolComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ProtocolComboBox(QWidget* parent = nullptr);

    // Where the list comes from; asked on every rebuild.
    void setOfferedSource(std::function<QList<TProtocol>()> offered);
    // Rebuilds the list and shows `stored` in the closed box.
    void showProtocol(TProtocol stored);
    // The text the closed box shows.
    QString shownText() const;
    QList<TProtocol> listedProtocols() const;

    void showPopup() override;

Q_SIGNALS:
    // The user picked `protocol` from the list.
    void protocolChosen(TProtocol protocol);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    std::function<QList<TProtocol>()> offered_;
    TProtocol stored_ = TProtocol::protocolNone;
};

}  // namespace telmara
