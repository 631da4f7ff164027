#pragma once
// A drawing of the KA50-ZEL's Microfit 10 socket seen from the front: two rows of five
// numbered contacts, so the user can find the pin a row of the page stands for.

#include <QWidget>

namespace telmara {

class ConnectorPicture : public QWidget {
    Q_OBJECT
public:
    explicit ConnectorPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace telmara
