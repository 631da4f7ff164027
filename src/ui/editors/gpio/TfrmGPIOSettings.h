#pragma once
// Editor of the "Inputs/Outputs settings" node: for the configuration's model, which pins are
// unused, inputs or outputs (and on the controller, its built-in sockets and extension
// modules), and who may request and set them by message. Every change runs its rule from the
// model; a refused change shows why and the page shows the stored pins again.

#include "model/Enums.h"
#include "model/GpioEditRules.h"
#include "ui/editors/EditorPanel.h"

class QLabel;
class QWidget;

namespace telmara {

class ControllerPage;
class PinRadioPage;
class RecipientGroupCombo;
struct TGPIOSettings;

class TfrmGPIOSettings : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmGPIOSettings(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FillAbonentGroupsList() override;

private:
    void showModelPage(TModemModel model);
    void display();
    // Runs `rule` with the pin-node rebuild; reports a refusal or the change.
    void apply(const std::function<GpioEdit(const GpioChangeRunner&)>& rule);
    bool canStore() const;

    void pinRowsChosen(PinRadioPage* page);
    void onboardChosen(std::uint8_t index);
    void wireChosen(std::uint8_t socket);
    void gpsChosen();
    void slotChosen(std::uint8_t socket);
    void askGroupChosen(int id);

    TGPIOSettings* fData = nullptr;  // not owned; the shown node's record
    TModemModel fCurrentModel = TModemModel::TNone;
    // Child widgets are owned by the panel.
    PinRadioPage* ka50Page_;
    PinRadioPage* px2Page_;
    ControllerPage* controllerPage_;
    QLabel* noPinsPage_;
    QWidget* askRow_;
    RecipientGroupCombo* edtAskGroup;
};

}  // namespace telmara
