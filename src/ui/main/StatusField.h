#pragma once
// A status-bar field of fixed width that shortens a long text in the middle, so both the
// start and the end of a path stay readable; the whole text is its tool tip.

#include <QFrame>

namespace telmara {

class StatusField : public QFrame {
    Q_OBJECT
public:
    StatusField(int width, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    QString text_;
    int width_;
};

}  // namespace telmara
