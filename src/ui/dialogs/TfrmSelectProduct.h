#pragma once
// Asks for the modem model when the configuration names none, so that the right manual
// can be opened.

#include <QDialog>
#include <vector>

#include "model/Enums.h"

class QListWidget;
class QListWidgetItem;

namespace telmara {

class TfrmSelectProduct : public QDialog {
    Q_OBJECT
public:
    // Offers each model of `models` once, in model order; TNone is never offered.
    explicit TfrmSelectProduct(const std::vector<TModemModel>& models, QWidget* parent = nullptr);

    // Shows the dialog modally over `parent`: the model last clicked when the user
    // confirms (TNone when none was), TNone when the dialog is cancelled.
    static TModemModel selectModel(QWidget* parent, const std::vector<TModemModel>& models);

    TModemModel fSelectedModel = TModemModel::TNone;

private:
    void storeModel(const QListWidgetItem* item);

    QListWidget* lstModels;  // owned by the dialog
};

}  // namespace telmara
