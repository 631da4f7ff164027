#pragma once
// A field for a PIN of a fixed number of digits. Places not yet typed show the blank
// character and typed digits show the password character, so the user sees how many digits
// are missing while the digits themselves stay unreadable. Only digits are taken.

#include <QLineEdit>
#include <QString>

namespace telmara {

class PinEdit : public QLineEdit {
    Q_OBJECT
public:
    PinEdit(int length, QChar blank, QWidget* parent = nullptr);

    // The digits typed so far (fewer than the length while the PIN is incomplete).
    const QString& pin() const { return digits_; }
    void setPin(const QString& digits);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The shown text is no PIN: it is never copied, and nothing is pasted into it except
    // through the keyboard's paste, which takes the digits only.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void append(const QString& text);
    void redisplay();

    int length_;
    QChar blank_;
    QString digits_;
};

}  // namespace telmara
