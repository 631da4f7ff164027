/*
 * Builds an editor panel that stacks a recipient-group row above four pages: KA50, PX2,
 * controller, and a "no pins" label. Only the page matching the configuration's modem model is
 * visible. display reloads every control from the shown TGPIOSettings record under a
 * SelfUpdateGuard. Each *Chosen handler reads the page's current choice and passes a model rule to
 * apply. apply runs the rule inside a tree-structure change that also rebuilds the pin nodes,
 * shows any refusal, redisplays and reports the change. The ask group is the exception: it is
 * written straight to the record.
 */
#include "TfrmGPIOSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ControllerPage.h"
#include "ModuleSlotBox.h"
#include "PinRadioPage.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"
#include "ui/main/Messages.h"

namespace telmara {

TfrmGPIOSettings::TfrmGPIOSettings(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      ka50Page_(new PinRadioPage(TModemModel::TModem_KA50_ZEL, this)),
      px2Page_(new PinRadioPage(TModemModel::TModem_PX2_ZEL, this)),
      controllerPage_(new ControllerPage(this)),
      noPinsPage_(new QLabel(tr("There are no inputs / outputs in this model"), this)),
      askRow_(new QWidget(this)),
      edtAskGroup(new RecipientGroupCombo(askRow_))
{
    ka50Page_->setObjectName(QStringLiteral("pageKA50"));
    px2Page_->setObjectName(QStringLiteral("pagePX2"));
    controllerPage_->setObjectName(QStringLiteral("pageController"));
    noPinsPage_->setObjectName(QStringLiteral("pageNoPins"));
    askRow_->setObjectName(QStringLiteral("askRow"));
    edtAskGroup->setObjectName(QStringLiteral("edtAskGroup"));

    auto* askLabel = new QLabel(tr("Can request and set inputs/outputs via messages"), askRow_);
    askLabel->setBuddy(edtAskGroup);
    auto* askLayout = new QHBoxLayout(askRow_);
    askLayout->setContentsMargins(0, 0, 0, 0);
    askLayout->addWidget(askLabel);
    askLayout->addWidget(edtAskGroup);
    askLayout->addStretch(1);

    // Only the model's page is visible, so the panel is as tall as that page alone.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(askRow_);
    // All four pages are added hidden; showModelPage reveals at most one of them.
    for (QWidget* page :
         {static_cast<QWidget*>(ka50Page_), static_cast<QWidget*>(px2Page_),
          static_cast<QWidget*>(controllerPage_), static_cast<QWidget*>(noPinsPage_)}) {
        layout->addWidget(page);
        page->hide();
    }
    layout->addStretch(1);

    // PinRadioPage::chosen carries no arguments. The lambda passes the page that fired, so
    // pinRowsChosen reads the right rows.
    connect(ka50Page_, &PinRadioPage::chosen, this, [this] { pinRowsChosen(ka50Page_); });
    connect(px2Page_, &PinRadioPage::chosen, this, [this] { pinRowsChosen(px2Page_); });
    connect(controllerPage_, &ControllerPage::onboardChosen, this,
            &TfrmGPIOSettings::onboardChosen);
    connect(controllerPage_, &ControllerPage::wireChosen, this, &TfrmGPIOSettings::wireChosen);
    connect(controllerPage_, &ControllerPage::gpsChosen, this, &TfrmGPIOSettings::gpsChosen);
    connect(controllerPage_, &ControllerPage::slotChosen, this, &TfrmGPIOSettings::slotChosen);
    connect(edtAskGroup, &RecipientGroupCombo::groupChosen, this,
            &TfrmGPIOSettings::askGroupChosen);
    installWheelFilter(this);
    // The recipient combo is filled before any record is shown. With fData still null, showGroup
    // is skipped.
    FillAbonentGroupsList();
    // TNone matches no page and no ask row, so the panel starts with everything below the layout
    // hidden.
    showModelPage(TModemModel::TNone);
}

void TfrmGPIOSettings::FillAbonentGroupsList()
{
    SelfUpdateGuard guard(selfUpdate_);
    edtAskGroup->fill(host().configuration().recipients());
    if (fData) edtAskGroup->showGroup(shownGpioAskGroup(host().configuration(), *fData));
}

void TfrmGPIOSettings::UpdateDisplayData(TreeNode* node)
{
    // A null node, or one without TGPIOSettings data, leaves fData null. The panel is then
    // disabled, but display still runs so the page follows the model.
    fData = node ? node->dataAs<TGPIOSettings>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    display();
}

void TfrmGPIOSettings::showModelPage(TModemModel model)
{
    fCurrentModel = model;
    // PX1 shows the no-pins label. Any model not named here, TNone included, shows no page at all.
    ka50Page_->setVisible(model == TModemModel::TModem_KA50_ZEL);
    px2Page_->setVisible(model == TModemModel::TModem_PX2_ZEL);
    controllerPage_->setVisible(model == TModemModel::TGH_R_ZEL);
    noPinsPage_->setVisible(model == TModemModel::TModem_PX1_ZEL);
    // The ask row appears only for the three models whose pages have pins.
    askRow_->setVisible(model == TModemModel::TModem_KA50_ZEL ||
                        model == TModemModel::TModem_PX2_ZEL || model == TModemModel::TGH_R_ZEL);
}

void TfrmGPIOSettings::display()
{
    SelfUpdateGuard guard(selfUpdate_);
    // The page follows the configuration's model, which may have changed since the last time.
    showModelPage(host().configuration().modemModel());
    // Without a record, only page visibility is updated; the controls keep their old contents
    // inside the disabled panel.
    if (!fData) return;
    // A group that no longer exists shows as the empty group; the record keeps its id.
    edtAskGroup->showGroup(shownGpioAskGroup(host().configuration(), *fData));
    // The switch uses fCurrentModel, which showModelPage has just set from the configuration.
    switch (fCurrentModel) {
        case TModemModel::TModem_KA50_ZEL:
            ka50Page_->showRows(pinRows(*fData, fCurrentModel));
            break;
        case TModemModel::TModem_PX2_ZEL:
            px2Page_->showRows(pinRows(*fData, fCurrentModel));
            break;
        case TModemModel::TGH_R_ZEL:
            controllerPage_->showPins(controllerDisplay(*fData));
            break;
        default:
            break;
    }
}

bool TfrmGPIOSettings::canStore() const
{
    // Writes happen only while the shown record is still the configuration's current GPIO
    // settings. A record that is no longer current is never changed.
    return !storingBlocked() && fData && shownNode() &&
           host().configuration().gpioSettings() == fData;
}

void TfrmGPIOSettings::apply(const std::function<GpioEdit(const GpioChangeRunner&)>& rule)
{
    if (!canStore()) return;
    TreeNode* gpioNode = shownNode();
    // The rule gets a runner that wraps its change in changeTreeStructure on the GPIO node. It
    // rebuilds the pin nodes inside that same call, so the tree and the record change together.
    const GpioEdit edit = rule([this, gpioNode](const std::function<void()>& change) {
        host().changeTreeStructure(*gpioNode, [&] {
            change();
            UpdateMainTreeGPIONodes(*gpioNode);
        });
    });
    // A refused edit shows its refusal text in a dialog parented to the host's dialog parent.
    if (edit.refused()) showError(host().dialogParent(), edit.refusal);
    // Refused or not, the controls show the stored pins (a refused one its old state).
    display();
    // The change is reported only after the controls are redisplayed, and only when the rule
    // reports a change.
    if (edit.changed) host().configurationChanged(gpioNode);
}

void TfrmGPIOSettings::pinRowsChosen(PinRadioPage* page)
{
    // All checked rows are read, not just the clicked one, so the rule receives the page's full
    // set of choices.
    const std::vector<PinStateChoice> choices = page->checkedChoices();
    apply([&](const GpioChangeRunner& run) {
        return setPinStates(host().configuration(), choices, run);
    });
}

void TfrmGPIOSettings::onboardChosen(std::uint8_t index)
{
    const GpioKind kind = controllerPage_->onboardChoice(index);
    apply([&](const GpioChangeRunner& run) {
        return setOnboardPin(host().configuration(), index, kind, run);
    });
}

void TfrmGPIOSettings::wireChosen(std::uint8_t socket)
{
    const GpioKind kind = controllerPage_->wireChoice(socket);
    // The kind and the sensor count are read together and passed to a single rule call.
    const int sensors = controllerPage_->sensorCount(socket);
    apply([&](const GpioChangeRunner& run) {
        return setWireSocket(host().configuration(), socket, kind, sensors, run);
    });
}

void TfrmGPIOSettings::gpsChosen()
{
    const bool use = controllerPage_->gpsChoice();
    apply([&](const GpioChangeRunner& run) { return setGps(host().configuration(), use, run); });
}

void TfrmGPIOSettings::slotChosen(std::uint8_t socket)
{
    // A socket without a slot box is ignored, and nothing is changed.
    const ModuleSlotBox* box = controllerPage_->slotBox(socket);
    if (!box) return;
    const std::uint8_t module = box->moduleId();
    const std::vector<bool> outputs = box->pinOutputs();
    apply([&](const GpioChangeRunner& run) {
        return setModuleSlot(host().configuration(), socket, module, outputs, run);
    });
}

void TfrmGPIOSettings::askGroupChosen(int id)
{
    if (!canStore()) return;
    // A negative id, such as -1 for no selection, is stored as group 0.
    const auto group = static_cast<std::uint16_t>(id < 0 ? 0 : id);
    // An unchanged group returns early without reporting a change.
    if (fData->askGroup == group) return;
    // The group is written directly, with no rule and no tree rebuild.
    fData->askGroup = group;
    host().configurationChanged(shownNode());
}

}  // namespace telmara
