#pragma once
// Shows the connected modem's firmware version beside the one published on the download
// host, and collects what the modem would need to fetch new firmware over GPRS.

#include <QDialog>
#include <QString>

#include "FileGetter.h"
#include "model/Enums.h"

class QLabel;
class QLineEdit;

namespace telmara {

class PinEdit;

class TfrmUpdateFw : public QDialog {
    Q_OBJECT
public:
    // Asks `host`:`port` for the descriptor of `model` at once, unless the current version
    // is unidentified (no "."), in which case the dialog shows only its design texts.
    // UserError "Unsupported model" for a model without published firmware.
    TfrmUpdateFw(QWidget* parent, TModemModel model, const QString& currentVersion,
                 const QString& apn, const QString& login, const QString& password,
                 const QString& dns, const QString& host, quint16 port = 80);

    QString fCurrentFwVersion;

private:
    void buildControls();
    void FileRetrived(const TFileGetter::Result& result);

    QLabel* lblCurrentVersion;    // owned by the dialog
    QLabel* lblAvailableVersion;  // owned by the dialog
    PinEdit* edtPin;              // owned by the dialog
    QLineEdit* edtApn;            // owned by the dialog
    QLineEdit* edtLogin;          // owned by the dialog
    QLineEdit* edtPassword;       // owned by the dialog
    QLineEdit* edtDns;            // owned by the dialog
};

}  // namespace telmara
