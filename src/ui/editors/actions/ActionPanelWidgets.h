#pragma once
// The controls of one action panel, laid out by buildActionPanelWidgets: the condition
// group, the action-type choice and one page of fields per kind of action.

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace telmara {

class RecipientGroupCombo;
class TagPickerEdit;

// Every pointer is a child of the panel frame (owned by it).
struct ActionPanelWidgets {
    QCheckBox* chkUseCondition;
    QToolButton* btnDelete;
    QWidget* conditionBox;
    TagPickerEdit* edtWhatToCompare;
    QComboBox* cbComparation;
    TagPickerEdit* edtCompareWithVal1;
    QLabel* lblAnd1;
    TagPickerEdit* edtCompareWithVal2;
    QComboBox* cbSecondCondition;
    TagPickerEdit* edtWhatToCompare2;
    QComboBox* cbComparation2;
    TagPickerEdit* edtCompareWithVal3;
    QLabel* lblAnd2;
    TagPickerEdit* edtCompareWithVal4;
    QSpinBox* seDelay;
    QCheckBox* chkLeadingEdge;
    QComboBox* cbActionType;
    QStackedWidget* pages;

    // Message page
    QLineEdit* edtAlarmText;
    QCheckBox* chkSendImmediately;
    RecipientGroupCombo* cbAlarmGroup;
    QCheckBox* chkSms;
    QCheckBox* chkEmail;
    QCheckBox* chkTelegram;
    QComboBox* cbReceivers;
    // Set-variable page
    TagPickerEdit* edtTagToSet;
    TagPickerEdit* edtValueToSet;
    // Set-output page
    TagPickerEdit* edtOutputToSet;
    TagPickerEdit* edtOutputValue;
    // Command page
    TagPickerEdit* edtCommandName;
    // Parse page
    TagPickerEdit* edtStringTagToParse;
    QRadioButton* rbAfterSubString;
    QRadioButton* rbBeforeSubString;
    QLineEdit* edtSubStringToSeek;
    QRadioButton* rbFirstSubString;
    QRadioButton* rbLastSubString;
    QRadioButton* rbChosenSubString;
    QSpinBox* seChosenSubStringNr;
    QCheckBox* chkIsInteger;
    TagPickerEdit* edtNumVariableToSet;
    // USSD page
    QLineEdit* edtUssdCode;
    TagPickerEdit* edtUssdResult;
    // Task page
    TagPickerEdit* edtTaskName;
};

// Builds the controls inside `frame` with their lists filled; stores nothing.
ActionPanelWidgets buildActionPanelWidgets(QFrame& frame);

}  // namespace telmara
