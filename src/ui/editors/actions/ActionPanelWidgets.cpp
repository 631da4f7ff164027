/*
 * Builds every control of one action panel inside a given frame and returns pointers to them in an
 * ActionPanelWidgets value; it connects no signals and reads no action. The frame gets, from top
 * to bottom: the condition check box with the delete button, the condition grid, the action-type
 * combo, and a stacked widget with one page per kind of action. Small helpers give each widget its
 * object name and fill the combo lists from the rule tables. The order of the addWidget calls
 * fixes each page's index: message 0, set-variable 1, set-output 2, command 3, parse 4, USSD 5,
 * task 6, empty 7.
 */
#include "ActionPanelWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "TagPickerEdit.h"
#include "model/ActionRules.h"
#include "ui/editors/shared/RecipientGroupCombo.h"

namespace telmara {

namespace {

// Translates in the TfrmSchedEventAction context, so the strings built here share that class's
// translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("TfrmSchedEventAction", text);
}

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Creates a named tag picker field on parent; formPage may later move it onto its page.
TagPickerEdit* picker(QWidget* parent, const char* name)
{
    return named(new TagPickerEdit(parent), name);
}

// Both operator boxes are filled from the same comparisonOperatorTexts list, so they offer the
// same choices at the same indexes.
QComboBox* operatorBox(QWidget* parent, const char* name)
{
    auto* box = named(new QComboBox(parent), name);
    box->addItems(comparisonOperatorTexts());
    return box;
}

// A page whose rows are a label and a field each.
QWidget* formPage(QStackedWidget* pages,
                  std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    // Each row gets a translated label that is the buddy of its field, so the label's mnemonic
    // focuses the field.
    auto* page = new QWidget(pages);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    for (const auto& [label, field] : rows) {
        // Callers create the fields on the stack, so each field is moved onto the page before it
        // is laid out.
        field->setParent(page);
        // The label is passed as untranslated source text and translated here.
        auto* l = new QLabel(tr(label), page);
        l->setBuddy(field);
        grid->addWidget(l, r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }
    // Only the field column takes extra width. AlignTop keeps the rows at the top when the stack
    // is taller than the page.
    grid->setColumnStretch(1, 1);
    grid->setAlignment(Qt::AlignTop);
    // The page is appended, so its index equals the number of pages added before it.
    pages->addWidget(page);
    return page;
}

}  // namespace

ActionPanelWidgets buildActionPanelWidgets(QFrame& frame)
{
    ActionPanelWidgets w{};
    frame.setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(&frame);

    // Top row: the condition check box is on the left, and the stretch pushes the delete button to
    // the right edge.
    auto* top = new QHBoxLayout;
    w.chkUseCondition = named(new QCheckBox(tr("Execution condition"), &frame), "chkUseCondition");
    w.btnDelete = named(new QToolButton(&frame), "btnDelete");
    w.btnDelete->setText(QStringLiteral("X"));
    w.btnDelete->setToolTip(tr("Delete action"));
    top->addWidget(w.chkUseCondition);
    top->addStretch(1);
    top->addWidget(w.btnDelete);
    layout->addLayout(top);

    // The condition controls sit in one box, so the whole group can be shown or hidden as a unit.
    w.conditionBox = named(new QWidget(&frame), "conditionBox");
    auto* cond = new QGridLayout(w.conditionBox);
    // The left margin of 16 indents the condition under its check box.
    cond->setContentsMargins(16, 0, 0, 0);
    QWidget* box = w.conditionBox;
    w.edtWhatToCompare = picker(box, "edtWhatToCompare");
    w.cbComparation = operatorBox(box, "cbComparation");
    w.edtCompareWithVal1 = picker(box, "edtCompareWithVal1");
    w.lblAnd1 = named(new QLabel(tr("and"), box), "lblAnd1");
    w.edtCompareWithVal2 = picker(box, "edtCompareWithVal2");
    w.cbSecondCondition = named(new QComboBox(box), "cbSecondCondition");
    w.cbSecondCondition->addItems(secondConditionTexts());
    w.edtWhatToCompare2 = picker(box, "edtWhatToCompare2");
    w.cbComparation2 = operatorBox(box, "cbComparation2");
    w.edtCompareWithVal3 = picker(box, "edtCompareWithVal3");
    w.lblAnd2 = named(new QLabel(tr("and"), box), "lblAnd2");
    w.edtCompareWithVal4 = picker(box, "edtCompareWithVal4");
    w.seDelay = named(new QSpinBox(box), "seDelay");
    // The delay ranges from 0 to 65535 seconds. With keyboard tracking off, valueChanged fires
    // when typing is finished or on a step, not on every keystroke.
    w.seDelay->setRange(0, 65535);
    w.seDelay->setKeyboardTracking(false);
    w.chkLeadingEdge = named(new QCheckBox(tr("Leading edge only"), box), "chkLeadingEdge");

    // Row 0 is the first comparison (subject, operator, value, "and", second value). Row 1 holds
    // the combo that joins a second condition. Row 2 is the second comparison in the same columns.
    // Row 3 is the delay row, spanning all five columns.
    cond->addWidget(w.edtWhatToCompare, 0, 0);
    cond->addWidget(w.cbComparation, 0, 1);
    cond->addWidget(w.edtCompareWithVal1, 0, 2);
    cond->addWidget(w.lblAnd1, 0, 3);
    cond->addWidget(w.edtCompareWithVal2, 0, 4);
    cond->addWidget(w.cbSecondCondition, 1, 0);
    cond->addWidget(w.edtWhatToCompare2, 2, 0);
    cond->addWidget(w.cbComparation2, 2, 1);
    cond->addWidget(w.edtCompareWithVal3, 2, 2);
    cond->addWidget(w.lblAnd2, 2, 3);
    cond->addWidget(w.edtCompareWithVal4, 2, 4);
    auto* delayRow = new QHBoxLayout;
    auto* delayLabel = new QLabel(tr("Debouncing delay"), box);
    delayLabel->setBuddy(w.seDelay);
    delayRow->addWidget(delayLabel);
    delayRow->addWidget(w.seDelay);
    delayRow->addWidget(new QLabel(tr("sec"), box));
    delayRow->addSpacing(16);
    delayRow->addWidget(w.chkLeadingEdge);
    delayRow->addStretch(1);
    cond->addLayout(delayRow, 3, 0, 1, 5);
    // Only the field columns 0, 2 and 4 share extra width; the operator column and the "and"
    // column keep their natural width.
    for (int c : {0, 2, 4}) cond->setColumnStretch(c, 1);
    layout->addWidget(w.conditionBox);

    auto* typeRow = new QHBoxLayout;
    w.cbActionType = named(new QComboBox(&frame), "cbActionType");
    // Each item stores its action type as an int in its data, so the type can be read back
    // regardless of the item's position.
    for (const ActionTypeItem& item : actionTypeItems())
        w.cbActionType->addItem(tr(item.text), static_cast<int>(item.type));
    auto* typeLabel = new QLabel(tr("Action type"), &frame);
    typeLabel->setBuddy(w.cbActionType);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(w.cbActionType, 1);
    layout->addLayout(typeRow);

    w.pages = named(new QStackedWidget(&frame), "pages");
    QStackedWidget* pages = w.pages;

    // Message page
    auto* message = new QWidget(pages);
    // Message page, index 0: the message text, the recipient group, the three channel boxes in one
    // row, the receiver choice, and the immediate-send box.
    auto* grid = new QGridLayout(message);
    grid->setContentsMargins(0, 0, 0, 0);
    w.edtAlarmText = named(new QLineEdit(message), "edtAlarmText");
    w.chkSendImmediately =
        named(new QCheckBox(tr("Send message immediately"), message), "chkSendImmediately");
    w.chkSms = named(new QCheckBox(tr("SMS"), message), "chkSms");
    w.chkEmail = named(new QCheckBox(tr("Email"), message), "chkEmail");
    w.chkTelegram = named(new QCheckBox(tr("Telegram"), message), "chkTelegram");
    w.cbReceivers = named(new QComboBox(message), "cbReceivers");
    w.cbReceivers->addItems(messageReceiverTexts());
    grid->addWidget(new QLabel(tr("Message text"), message), 0, 0);
    grid->addWidget(w.edtAlarmText, 0, 1);
    grid->addWidget(new QLabel(tr("Subscriber group"), message), 1, 0);
    w.cbAlarmGroup = named(new RecipientGroupCombo(message), "cbAlarmGroup");
    grid->addWidget(w.cbAlarmGroup, 1, 1);
    auto* via = new QHBoxLayout;
    via->addWidget(w.chkSms);
    via->addWidget(w.chkEmail);
    via->addWidget(w.chkTelegram);
    via->addStretch(1);
    grid->addWidget(new QLabel(tr("Send via"), message), 2, 0);
    grid->addLayout(via, 2, 1);
    grid->addWidget(new QLabel(tr("Receivers"), message), 3, 0);
    grid->addWidget(w.cbReceivers, 3, 1);
    // Placed in the field column with no label, so it lines up with the fields above.
    grid->addWidget(w.chkSendImmediately, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setAlignment(Qt::AlignTop);
    pages->addWidget(message);

    // Set-variable page
    w.edtTagToSet = picker(pages, "edtTagToSet");
    w.edtValueToSet = picker(pages, "edtValueToSet");
    // Set-variable page, index 1.
    QWidget* setVariable =
        formPage(pages, {{"Variable name", w.edtTagToSet}, {"Value", w.edtValueToSet}});
    auto* formulaHint = new QLabel(
        tr("Important: When using formulas, use parentheses to specify the order of actions"),
        setVariable);
    formulaHint->setWordWrap(true);
    // formPage always gives its page a QGridLayout, so this cast holds. The hint goes in row 2,
    // under the two field rows, and spans both columns.
    static_cast<QGridLayout*>(setVariable->layout())->addWidget(formulaHint, 2, 0, 1, 2);

    // Set-output page
    w.edtOutputToSet = picker(pages, "edtOutputToSet");
    w.edtOutputValue = picker(pages, "edtOutputValue");
    // Set-output page, index 2.
    formPage(pages, {{"Output name", w.edtOutputToSet}, {"Value", w.edtOutputValue}});

    // Command page
    w.edtCommandName = picker(pages, "edtCommandName");
    // Command page, index 3; the label text is the translation key exactly as written.
    formPage(pages, {{"Commane name", w.edtCommandName}});

    // Parse page
    auto* parse = new QWidget(pages);
    // Parse page, index 4.
    auto* pg = new QGridLayout(parse);
    pg->setContentsMargins(0, 0, 0, 0);
    w.edtStringTagToParse = picker(parse, "edtStringTagToParse");
    w.rbAfterSubString = named(new QRadioButton(tr("After substring"), parse), "rbAfterSubString");
    w.rbBeforeSubString =
        named(new QRadioButton(tr("Before substring"), parse), "rbBeforeSubString");
    w.edtSubStringToSeek = named(new QLineEdit(parse), "edtSubStringToSeek");
    w.rbFirstSubString =
        named(new QRadioButton(tr("At the first substring"), parse), "rbFirstSubString");
    w.rbLastSubString =
        named(new QRadioButton(tr("At the last substring"), parse), "rbLastSubString");
    w.rbChosenSubString =
        named(new QRadioButton(tr("At the selected substring: No."), parse), "rbChosenSubString");
    w.seChosenSubStringNr = named(new QSpinBox(parse), "seChosenSubStringNr");
    // The chosen substring number is limited to the range given by the two constants from
    // ActionRules.
    w.seChosenSubStringNr->setRange(kMinChosenSubstring, kMaxChosenSubstring);
    w.seChosenSubStringNr->setKeyboardTracking(false);
    w.chkIsInteger = named(new QCheckBox(tr("The number is an integer"), parse), "chkIsInteger");
    w.edtNumVariableToSet = picker(parse, "edtNumVariableToSet");
    // Two separate button groups make the side (after or before) and the position (first, last or
    // chosen) exclusive on their own. In a single group, choosing a position would clear the side.
    auto* sideGroup = new QButtonGroup(parse);
    sideGroup->addButton(w.rbAfterSubString);
    sideGroup->addButton(w.rbBeforeSubString);
    auto* positionGroup = new QButtonGroup(parse);
    for (QRadioButton* rb : {w.rbFirstSubString, w.rbLastSubString, w.rbChosenSubString})
        positionGroup->addButton(rb);
    pg->addWidget(new QLabel(tr("String name"), parse), 0, 0);
    // The string tag field spans columns 1 to 3. Column 2, which holds the substring field and the
    // chosen-number radio button, is the only column that stretches.
    pg->addWidget(w.edtStringTagToParse, 0, 1, 1, 3);
    pg->addWidget(w.rbAfterSubString, 1, 0);
    pg->addWidget(w.rbBeforeSubString, 1, 1);
    pg->addWidget(w.edtSubStringToSeek, 1, 2, 1, 2);
    pg->addWidget(w.rbFirstSubString, 2, 0);
    pg->addWidget(w.rbLastSubString, 2, 1);
    pg->addWidget(w.rbChosenSubString, 2, 2);
    pg->addWidget(w.seChosenSubStringNr, 2, 3);
    pg->addWidget(w.chkIsInteger, 3, 0, 1, 2);
    pg->addWidget(new QLabel(tr("Put number to variable:"), parse), 4, 0);
    pg->addWidget(w.edtNumVariableToSet, 4, 1, 1, 3);
    pg->setColumnStretch(2, 1);
    pg->setAlignment(Qt::AlignTop);
    pages->addWidget(parse);

    // USSD page
    w.edtUssdCode = named(new QLineEdit(pages), "edtUssdCode");
    // USSD page, index 5: the code is typed into a plain line edit, while the answer goes to a tag
    // chosen with a picker.
    w.edtUssdResult = picker(pages, "edtUssdResult");
    formPage(pages,
             {{"USSD command", w.edtUssdCode}, {"Put the answer to string:", w.edtUssdResult}});

    // Task page
    w.edtTaskName = picker(pages, "edtTaskName");
    // Task page, index 6.
    formPage(pages, {{"Task name", w.edtTaskName}});

    // Empty page: the action has no fields.
    pages->addWidget(new QWidget(pages));

    // The empty page just added is index 7. The stretch under the stack keeps the controls at the
    // top of the frame.
    layout->addWidget(pages);
    layout->addStretch(1);
    return w;
}

}  // namespace telmara
