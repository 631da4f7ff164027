#pragma once
// Asks how many copies of a Modbus device to make.

#include <QDialog>

class QSpinBox;

namespace telmara {

class DuplicateDeviceDialog : public QDialog {
    Q_OBJECT
public:
    // Offers 1 to `maxCopies` copies (at least 1), starting at 1.
    DuplicateDeviceDialog(const QString& deviceName, int maxCopies, QWidget* parent = nullptr);

    int copies() const;
    QSpinBox* copiesSpin() const { return copies_; }

    // The number chosen, or 0 when the dialog was cancelled.
    static int ask(QWidget* parent, const QString& deviceName, int maxCopies);

private:
    QSpinBox* copies_ = nullptr;  // owned by this dialog
};

}  // namespace telmara
