#pragma once
// Shows what the modem's application printed while it started with the new settings.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace telmara {

class TfrmResult : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResult(const QStringList& lines, QWidget* parent = nullptr);

    // Shows the log modally over `parent` until the user presses "OK".
    static void showLog(QWidget* parent, const QStringList& lines);

private:
    QPlainTextEdit* memLog;  // owned by the dialog
};

}  // namespace telmara
