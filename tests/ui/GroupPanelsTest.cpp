/*
 * Checks the two group panels of the tree editor, one for value groups and one for command groups.
 * A fixture builds channels, devices, values, groups and commands in a fake host's configuration.
 * Each test then calls UpdateDisplayData on a folder or group and reads the grid back as text,
 * through helpers that print check boxes as "[x]" or "[ ]" and skip hidden columns. The tests
 * cover listing order and group paths, the columns each protocol shows, the cell texts of Modbus
 * and SNMP records, the system folders, and the placeholder over an empty table. A derived fixture
 * keeps one values group open and drives its name field and storage options, checking what reaches
 * the record, the tree caption and the host's change lists.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "model/CommRecords.h"
#include "model/QtPrinters.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/ValueTypes.h"
#include "ui/editors/groups/TfrmCommandsGroup.h"
#include "ui/editors/groups/TfrmValuesGroup.h"

namespace telmara {
namespace {

// Every cell of a row as text: check boxes as "[x]" or "[ ]", cells without content empty.
QStringList rowTexts(const QTableWidget& table, int row)
{
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* item = table.item(row, c);
        // A cell that was never given an item reads as empty, which is how cells that do not apply
        // show up. Any item whose check state role holds a value prints as a box, whatever its
        // text.
        if (!item)
            cells << QString();
        else if (item->data(Qt::CheckStateRole).isValid())
            cells << (item->checkState() == Qt::Checked ? "[x]" : "[ ]");
        else
            cells << item->text();
    }
    return cells;
}

// Each row is built in full and then one cell is picked, so col must be a valid column index; the
// tests pass the panels' own col constants.
QStringList column(const QTableWidget& table, int col)
{
    QStringList cells;
    for (int r = 0; r < table.rowCount(); ++r) cells << rowTexts(table, r)[col];
    return cells;
}

// Captions come back in column order, with hidden columns left out; every column is expected to
// have a header item, because the item is used without a check.
QStringList visibleHeaders(const QTableWidget& table)
{
    QStringList headers;
    for (int c = 0; c < table.columnCount(); ++c)
        if (!table.isColumnHidden(c)) headers << table.horizontalHeaderItem(c)->text();
    return headers;
}

// Each test gets a fresh fake host with its own configuration, and one panel of each kind bound to
// that host.
class GroupPanels : public ::testing::Test {
protected:
    // The default locale is pinned to US English so number texts such as "* 1,000" are
    // predictable. previousLocale_ is default-constructed before this body runs, so it holds the
    // earlier default, and the destructor restores it.
    GroupPanels() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~GroupPanels() override { QLocale::setDefault(previousLocale_); }

    // Adds a new channel, sets its protocol, then adds a device under it; the tests look up the
    // device's values or commands folder among its direct children.
    TreeNode* device(TProtocol protocol)
    {
        TreeNode* channel = addChannel(host.config);
        channel->dataAs<TCommChannelRec>()->protocol = protocol;
        return addDevice(host.config, channel);
    }
    // Returns the first direct child of the given type, or null when no child has it.
    static TreeNode* childOfType(const TreeNode* parent, TNodeType type)
    {
        for (const auto& c : parent->children())
            if (c->is(type)) return c.get();
        return nullptr;
    }
    TreeNode* value(const TreeNode* at, const QString& name)
    {
        return mainTreeAddValue(host.config, at, nullptr, name);
    }
    TreeNode* group(const TreeNode* at, const QString& name)
    {
        return mainTreeAddValGroup(host.config, at, nullptr, name);
    }
    // A command is always added to the device's commands folder, found among the device's direct
    // children.
    TreeNode* command(const TreeNode* device, const QString& name)
    {
        return mainTreeAddCmd(host.config, childOfType(device, TNodeType::ntCommandsFolder),
                              nullptr, name);
    }

    // The grids and fields are found by object name on each call, so these names must match the
    // ones the panels give their children.
    const QTableWidget& valuesGrid() const
    {
        return *values.findChild<QTableWidget*>(QStringLiteral("GridValues"));
    }
    const QTableWidget& commandsGrid() const
    {
        return *commands.findChild<QTableWidget*>(QStringLiteral("GridCmds"));
    }
    QLineEdit& nameField() const { return *values.findChild<QLineEdit*>("edtName"); }
    QWidget& namePanel() const { return *values.findChild<QWidget*>("namePanel"); }
    QRadioButton& option(const char* name) const
    {
        return *values.findChild<QRadioButton*>(QString::fromLatin1(name));
    }

    // Captured by default construction before the constructor body changes the default locale.
    QLocale previousLocale_;
    // The panels take the host by reference and are declared after it, so they are built after it
    // and destroyed before it.
    test::FakeEditorHost host;
    TfrmValuesGroup values{host};
    TfrmCommandsGroup commands{host};
};

// Values under nested groups are listed flat, in tree order, each with its group path joined by
// backslashes; a folder hides the name panel and the inherit option, while a group shows both.
TEST_F(GroupPanels, ValuesOfNestedGroupsAreListedInTreeOrderWithTheirGroupPath)
{
    TreeNode* folder =
        childOfType(device(TProtocol::protocolModbusRTUmaster), TNodeType::ntValuesFolder);
    value(folder, "V1");
    TreeNode* a = group(folder, "A");
    value(a, "V2");
    value(group(a, "B"), "V3");
    value(folder, "V4");
    mainTreeAddVariable(host.config, folder);  // variables are not listed

    values.UpdateDisplayData(folder);
    const QTableWidget& grid = valuesGrid();
    // V1 and V4 sit directly in the folder, V2 in A and V3 in B under A, so the paths read "",
    // "A", "A\B", "" in that order.
    EXPECT_EQ(column(grid, TfrmValuesGroup::colName), QStringList({"V1", "V2", "V3", "V4"}));
    EXPECT_EQ(column(grid, TfrmValuesGroup::colGroup), QStringList({"", "A", "A\\B", ""}));
    EXPECT_EQ(visibleHeaders(grid),
              QStringList({"Group", "Name", "Function", "Type", "Readout", "Address", "Use bit",
                           "Bit", "Swap bytes", "Swap words", "Scaling"}));
    // A folder has nothing to inherit from and no name of its own to edit.
    EXPECT_TRUE(namePanel().isHidden());
    EXPECT_FALSE(option("rbInherit").isEnabled());
    EXPECT_TRUE(option("rbAfterChange").isEnabled());
    EXPECT_TRUE(option("rbDoNotSave").isEnabled());

    // Showing group A narrows the list to its own subtree, V2 and V3, but keeps the path counted
    // from the folder. The group starts on inherit, with its name in the field.
    values.UpdateDisplayData(a);
    EXPECT_EQ(column(grid, TfrmValuesGroup::colName), QStringList({"V2", "V3"}));
    EXPECT_EQ(column(grid, TfrmValuesGroup::colGroup), QStringList({"A", "A\\B"}));
    EXPECT_FALSE(namePanel().isHidden());
    EXPECT_TRUE(option("rbInherit").isEnabled());
    EXPECT_TRUE(option("rbInherit").isChecked());
    EXPECT_EQ(nameField().text(), "A");

    // A null node empties the grid and hides the name panel again.
    values.UpdateDisplayData(nullptr);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(namePanel().isHidden());
}

// Cells that do not fit a value's type or options stay empty instead of showing the stored number.
TEST_F(GroupPanels, ModbusValueCellsThatDoNotApplyStayEmpty)
{
    TreeNode* folder =
        childOfType(device(TProtocol::protocolModbusTCPmaster), TNodeType::ntValuesFolder);
    auto make = [&](const QString& name, std::uint8_t type, TTagOptions options) {
        auto* rec = value(folder, name)->dataAs<TValueRec>();
        rec->ValueType = type;
        rec->Options = options;
        rec->ReadFunc = 3;
        rec->Adress = 40;
        rec->BitNum = 7;
        rec->ScaleCoef = 1000;
        rec->Reading = TValueReadingType::vrtByNeed;
        return rec;
    };
    using O = TTagOption;
    // All four values share function 3, address 40, bit 7 and coefficient 1000, so only the type
    // and options decide which of these appear.
    make("scaled", valuetype::Integer, {O::toUseScaling, O::toScaleMultiply, O::toReverseBytes})
        ->Reading = TValueReadingType::vrt5s;
    make("bit", valuetype::Word, {O::toUseBit, O::toReverseWords});
    make("byte", valuetype::Byte, {O::toReverseBytes, O::toReverseWords});
    make("smallint", valuetype::SmallInt, {O::toReverseBytes});

    values.UpdateDisplayData(folder);
    const QTableWidget& grid = valuesGrid();
    // Rows hold every column, hidden ones included, so the third cell is a column hidden for
    // Modbus. The bit number shows only with use-bit set, scaling only with toUseScaling, the Byte
    // row has no swap box, and only the Integer row has a swap-words box.
    const QStringList expected[] = {
        {"", "scaled", "", "3", "Integer", "[x]", "40", "[ ]", "", "[x]", "[ ]", "* 1,000"},
        {"", "bit", "", "3", "Word", "[ ]", "40", "[x]", "7", "[ ]", "", ""},
        {"", "byte", "", "3", "Byte", "[ ]", "40", "[ ]", "", "", "", ""},
        {"", "smallint", "", "3", "Smallint", "[ ]", "40", "[ ]", "", "[x]", "", ""},
    };
    ASSERT_EQ(grid.rowCount(), 4);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(rowTexts(grid, r), expected[r]) << "row " << r;

    // While a document is read the scaling texts are not worked out.
    host.loading = true;
    values.UpdateDisplayData(folder);
    // Row 0 is the only value with scaling switched on, so an empty cell here comes from the
    // loading flag and not from its options.
    EXPECT_EQ(rowTexts(grid, 0)[TfrmValuesGroup::colScaling], "");
}

// On an SNMP manager device the value record is a TSNMPValue, and the grid shows a single OID
// column in place of function, address and the swap columns.
TEST_F(GroupPanels, SnmpManagerValuesShowTheirOidInsteadOfModbusColumns)
{
    TreeNode* folder =
        childOfType(device(TProtocol::protocolSNMPManager), TNodeType::ntValuesFolder);
    auto* rec = value(folder, "temp")->dataAs<TSNMPValue>();
    // ASSERT ends the test here if the node's data is not an SNMP value, before the pointer is
    // used.
    ASSERT_NE(rec, nullptr);
    rec->Oid = QStringLiteral("1.3.6.1.2.1.1");
    rec->Reading = kReadingFromTraps;

    values.UpdateDisplayData(folder);
    EXPECT_EQ(visibleHeaders(valuesGrid()), QStringList({"Group", "Name", "OID", "Type", "Readout",
                                                         "Use bit", "Bit", "Scaling"}));
    EXPECT_EQ(rowTexts(valuesGrid(), 0)[TfrmValuesGroup::colOid], "1.3.6.1.2.1.1");
    EXPECT_EQ(rowTexts(valuesGrid(), 0)[TfrmValuesGroup::colReadout], "[x]");
}

TEST_F(GroupPanels, SystemTagFoldersShowOnlyNamesAndLockTheName)
{
    // A Modbus folder first, so that hiding has columns to hide.
    values.UpdateDisplayData(
        childOfType(device(TProtocol::protocolModbusRTUmaster), TNodeType::ntValuesFolder));
    // The system values folder then leaves only group and name visible, lists no rows and disables
    // the name field.
    values.UpdateDisplayData(host.config.systemValuesFolder());
    EXPECT_EQ(visibleHeaders(valuesGrid()), QStringList({"Group", "Name"}));
    EXPECT_EQ(valuesGrid().rowCount(), 0);
    EXPECT_FALSE(nameField().isEnabled());

    // The commands panel likewise shows only the name column for the system commands folder.
    commands.UpdateDisplayData(host.config.systemCommandsFolder());
    EXPECT_EQ(visibleHeaders(commandsGrid()), QStringList({"Name"}));
    EXPECT_EQ(commandsGrid().rowCount(), 0);
}

// Command values print as numbers of the command's type, joined with "; ". For the Word command
// the text entry "[Level]" reads as 0, giving "5; 0".
TEST_F(GroupPanels, ModbusCommandsShowTheirValuesAsNumbersOfTheirType)
{
    TreeNode* dev = device(TProtocol::protocolModbusRTUmaster);
    auto* word = command(dev, "word")->dataAs<TCommandRec>();
    word->ValueType = valuetype::Word;
    word->Values = {std::int64_t{5}, QStringLiteral("[Level]")};
    word->ValsCount = 2;
    word->WriteFunc = 16;
    word->Adress = 100;
    word->ReverseWords = true;
    word->AcceptGroup = kAllSubscribersGroupId;
    auto* single = command(dev, "single")->dataAs<TCommandRec>();
    single->ValueType = valuetype::Single;
    single->Values = {2.5};
    single->AcceptGroup = 99;  // no such group

    commands.UpdateDisplayData(childOfType(dev, TNodeType::ntCommandsFolder));
    const QTableWidget& grid = commandsGrid();
    EXPECT_EQ(visibleHeaders(grid), QStringList({"Name", "Function", "Type", "Address", "Value",
                                                 "Swap bytes", "Swap words", "Subscribers"}));
    ASSERT_EQ(grid.rowCount(), 2);
    // ReverseWords set gives the checked swap-words box; ReverseBytes, left untouched here, shows
    // an empty box.
    EXPECT_EQ(rowTexts(grid, 0), QStringList({"word", "", "16", "Word", "100", "5; 0", "[ ]", "[x]",
                                              kAllSubscribersGroupName}));
    // The Single value 2.5 prints as "2.5" in the US locale. AcceptGroup 99 matches no group, so
    // the subscribers cell stays empty.
    EXPECT_EQ(rowTexts(grid, 1)[TfrmCommandsGroup::colValue], "2.5");
    EXPECT_EQ(rowTexts(grid, 1)[TfrmCommandsGroup::colSubscribers], "");

    // Commands are not listed while a document is read.
    host.loading = true;
    commands.UpdateDisplayData(childOfType(dev, TNodeType::ntCommandsFolder));
    // The grid held two rows a moment ago, so loading clears the list instead of leaving the old
    // rows in place.
    EXPECT_EQ(grid.rowCount(), 0);
}

// SNMP commands show one Variables column: a manager lists each OID with its value in brackets, an
// agent lists the OIDs alone.
TEST_F(GroupPanels, SnmpCommandsListTheirBindingsByChannelRole)
{
    struct Case {
        TProtocol protocol;
        const char* bindings;
    };
    for (const Case& c : {Case{TProtocol::protocolSNMPManager, "A(1), B(2)"},
                          Case{TProtocol::protocolSNMPAgent, "A, B"}}) {
        // Each case adds a new channel and device to the same configuration and shows only that
        // device's commands folder, so row 0 is always the command of that case.
        TreeNode* dev = device(c.protocol);
        auto* cmd = command(dev, "set")->dataAs<TSnmpCommand>();
        ASSERT_NE(cmd, nullptr);
        cmd->ValsCount = 2;
        cmd->Oids = {QStringLiteral("A"), QStringLiteral("B")};
        cmd->Values = {QStringLiteral("1"), QStringLiteral("2")};

        commands.UpdateDisplayData(childOfType(dev, TNodeType::ntCommandsFolder));
        EXPECT_EQ(visibleHeaders(commandsGrid()),
                  QStringList({"Name", "Variables", "Subscribers"}));
        EXPECT_EQ(rowTexts(commandsGrid(), 0)[TfrmCommandsGroup::colVariables], c.bindings);
    }
}

// Every test starts with group B shown, next to a sibling group A and a value V in the same
// folder, so a new name can be checked against both kinds of sibling.
class GroupNameEditing : public GroupPanels {
protected:
    GroupNameEditing()
    {
        folder = childOfType(device(TProtocol::protocolModbusRTUmaster), TNodeType::ntValuesFolder);
        group(folder, "A");
        edited = group(folder, "B");
        value(folder, "V");
        values.UpdateDisplayData(edited);
    }
    // Reads the shown group's record on each call, so the tests see what the panel stored.
    TValuesGroupRec& rec() const { return *edited->dataAs<TValuesGroupRec>(); }

    TreeNode* folder = nullptr;
    TreeNode* edited = nullptr;
    // Handles the message boxes the panel raises; texts(), titles() and unexpected() let a test
    // check what was shown.
    test::ModalDriver modals;
};

// " A" trims to the name of sibling group A, so the rename is refused with one message box. The
// message box carries the application's display name as its title.
TEST_F(GroupNameEditing, NameOfAnotherTopLevelGroupIsRefusedAndTheOldNameRestored)
{
    // The queued Ok answers the single message box the refused name raises.
    modals.answerMessageBox(QMessageBox::Ok);
    nameField().setText(QStringLiteral(" A"));

    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(modals.texts()[0], "Values group with name \"A\" already exists");
    EXPECT_EQ(modals.titles()[0], QApplication::applicationDisplayName());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
    // The field goes back to the stored name instead of keeping the refused text.
    EXPECT_EQ(nameField().text(), "B");
    EXPECT_EQ(rec().Name, "B");
    EXPECT_EQ(edited->caption(), "B");
    EXPECT_TRUE(host.changedCaptions.empty());
    EXPECT_TRUE(host.changes.empty());
}

// An accepted name is stored trimmed into both the record and the node caption, and is reported
// once as a changed caption and once as a change. A value named like it in the same folder is no
// clash.
TEST_F(GroupNameEditing, AcceptedNameIsTrimmedIntoRecordAndCaptionAndReSorted)
{
    EXPECT_TRUE(host.changes.empty());  // showing the group stored nothing
    // Values do not take names from groups.
    nameField().setText(QStringLiteral("V "));
    EXPECT_EQ(rec().Name, "V");
    EXPECT_EQ(edited->caption(), "V");
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>{edited});
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{edited});
    EXPECT_TRUE(modals.unexpected().isEmpty());

    // Switching to do-not-save adds a second change but no caption change, since only a rename
    // touches the caption.
    option("rbDoNotSave").click();
    EXPECT_EQ(rec().StoreOption, TStoreOption::soDoNotSave);
    EXPECT_EQ(host.changedCaptions.size(), 1u);  // an option leaves the order alone
    EXPECT_EQ(host.changes, (std::vector<TreeNode*>{edited, edited}));

    // A space more trims to the stored name: nothing changed, nothing to save.
    nameField().setText(QStringLiteral("V  "));
    // Trimmed, "V  " equals the stored "V", so the change count stays at two.
    EXPECT_EQ(host.changes.size(), 2u);
}

// While the host is loading, edits to the name and options reach neither the record nor the host.
// After ClearData the grid is empty and a new name is not stored either.
TEST_F(GroupNameEditing, NothingIsStoredWhileBlockedOrAfterTheTableWasCleared)
{
    host.loading = true;
    nameField().setText(QStringLiteral("C"));
    option("rbAfterChange").click();
    host.loading = false;
    EXPECT_EQ(rec().Name, "B");
    // soInherit is the option the group started with; the earlier test saw rbInherit checked when
    // a group was shown.
    EXPECT_EQ(rec().StoreOption, TStoreOption::soInherit);

    values.ClearData();
    EXPECT_EQ(valuesGrid().rowCount(), 0);
    // The field still accepts text after ClearData, but the record keeps "B" and the host hears of
    // nothing.
    nameField().setText(QStringLiteral("D"));
    EXPECT_EQ(rec().Name, "B");
    EXPECT_TRUE(host.changedCaptions.empty());
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(GroupPanels, EmptyTableDrawsThePlaceholder)
{
    // Rendering needs a font; the placeholder's dark text is then visible in the middle
    // of an otherwise plain viewport.
    commands.resize(400, 300);
    // A null node leaves the commands table empty, which is when the placeholder is painted.
    commands.UpdateDisplayData(nullptr);
    QWidget* viewport = commandsGrid().viewport();
    const QImage image = viewport->grab().toImage();
    // The pixel at (2, 2), near the corner, is taken as the background colour.
    const QColor background = image.pixelColor(2, 2);
    int differing = 0;
    // A 12-pixel band around the middle is scanned; for a viewport 280 pixels high that is rows
    // 134 to 145. More than ten pixels unlike the background there mean text was drawn.
    const int y0 = image.height() / 2 - 6;
    for (int y = y0; y < y0 + 12; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) ++differing;
    EXPECT_GT(differing, 10);
}

}  // namespace
}  // namespace telmara
