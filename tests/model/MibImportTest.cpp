/*
 * Builds a small MIB tree by hand and checks how its objects are classified for display, what
 * instance range each starts with and how a range spreads, and how checked objects become SNMP
 * value or set-command records under a device on an SNMP manager channel. The fixture finishes the
 * tree and then calls initMibInstanceIds, so every object has its starting range before a test
 * runs. Tests mark objects checked, one at a time or a branch through setMibChecked, may change
 * ranges, then import into a target node. Each test reads the added count or the refusal text of
 * the outcome, and the captions and OIDs that land below the target.
 */
#include "TreeTestSupport.h"
#include "model/MibImport.h"

namespace telmara {
namespace {

using testing::TreeTest;

// A hand-built MIB tree: 1.3.6.1 holding a system folder with scalars, a table with an integer
// index, a row that augments it, and the structure objects no value comes from.
class MibImportTest : public TreeTest {
protected:
    MibImportTest()
    {
        auto iso = object(QStringLiteral("iso"), 1);
        MibObject* internet =
            add(add(add(iso.get(), QStringLiteral("org"), 3), QStringLiteral("dod"), 6),
                QStringLiteral("internet"), 1);
        system = add(internet, QStringLiteral("system"), 1);
        sysDescr =
            add(system, QStringLiteral("sysDescr"), 1, mibTypeOctetString, mibAccessReadOnly);
        sysName = add(system, QStringLiteral("sysName"), 5, mibTypeOctetString, mibAccessReadWrite);
        sysUpTime =
            add(system, QStringLiteral("sysUpTime"), 3, mibTypeTimeTicks, mibAccessReadOnly);

        table = add(internet, QStringLiteral("portTable"), 2);
        row = add(table, QStringLiteral("portEntry"), 1);
        // portEntry takes its instance ids from the portIndex column.
        row->indexes = {{QStringLiteral("portIndex"), false}};
        // portIndex and portName are no-access; the nested-group test shows that an import into
        // values leaves them out.
        portIndex = add(row, QStringLiteral("portIndex"), 1, mibTypeInteger32, mibAccessNoAccess);
        portName = add(row, QStringLiteral("portName"), 2, mibTypeOctetString, mibAccessNoAccess);
        portSpeed = add(row, QStringLiteral("portSpeed"), 3, mibTypeGauge, mibAccessReadOnly);
        portLimit =
            add(row, QStringLiteral("portLimit"), 4, mibTypeUnsigned32, mibAccessReadCreate);

        extTable = add(internet, QStringLiteral("portExtTable"), 3);
        extRow = add(extTable, QStringLiteral("portExtEntry"), 1);
        // portExtEntry has no index of its own; mibRowIndexes finds portEntry's through this name.
        extRow->augments = QStringLiteral("portEntry");
        extBytes = add(extRow, QStringLiteral("portBytes"), 1, mibTypeCounter64, mibAccessReadOnly);

        // A module identity with children, a notification and a group.
        identity = add(internet, QStringLiteral("testMib"), 9, 24);
        add(identity, QStringLiteral("testEvent"), 1, 21);
        add(identity, QStringLiteral("testGroup"), 2, 22);
        tree.roots.push_back(std::move(iso));
        // This runs once the tree is complete; the ranges checked in
        // RowsShowAndStartAsTheirKindAsks come from it.
        initMibInstanceIds(tree);

        // Tests import into this device, into its values folder or its commands folder.
        manager = channel(TProtocol::protocolSNMPManager);
        dev = device(manager, QStringLiteral("Switch"));
    }

    // Type and access default to 0 for structure objects that carry no value.
    static std::unique_ptr<MibObject> object(const QString& label, std::uint32_t subid,
                                             int type = 0, int access = 0)
    {
        auto o = std::make_unique<MibObject>();
        o->label = label;
        o->subid = subid;
        o->type = type;
        o->access = access;
        return o;
    }
    // The parent takes ownership; the raw pointer kept by the fixture stays valid as long as tree
    // holds the root.
    static MibObject* add(MibObject* parent, const QString& label, std::uint32_t subid,
                          int type = 0, int access = 0)
    {
        return parent->appendChild(object(label, subid, type, access));
    }

    // Every import reads the fixture's tree and writes into the fixture's config.
    MibImportOutcome import(const TreeNode* at) { return importMibObjects(config, at, tree); }

    // Only direct children are read, in order: the Oid of each value record and the first OID of
    // each command. For a command with no OIDs, value(0) gives an empty string.
    static QStringList oidsBelow(const TreeNode* node)
    {
        QStringList oids;
        for (const auto& c : node->children()) {
            if (const auto* v = c->dataAs<TSNMPValue>()) oids << v->Oid;
            if (const auto* cmd = c->dataAs<TSnmpCommand>()) oids << cmd->Oids.value(0);
        }
        return oids;
    }

    MibTree tree;
    MibObject *system, *sysDescr, *sysName, *sysUpTime, *table, *row, *portIndex, *portName,
        *portSpeed, *portLimit, *extTable, *extRow, *extBytes, *identity;
    TreeNode* manager;
    TreeNode* dev;
};

// Each object's kind and the starting range set by initMibInstanceIds are checked. Objects with no
// instance start at -2..-2, scalars start at 0..-2, and rows and columns start at 1..1.
TEST_F(MibImportTest, RowsShowAndStartAsTheirKindAsks)
{
    struct Case {
        const MibObject* object;
        MibRowKind kind;
        std::int64_t low, high;
    };
    const Case cases[] = {
        {system, MibRowKind::Folder, -2, -2},
        {sysDescr, MibRowKind::ReadOnlyLeaf, 0, -2},
        {sysName, MibRowKind::Leaf, 0, -2},
        {table, MibRowKind::Table, -2, -2},
        {row, MibRowKind::TableRow, 1, 1},
        {portIndex, MibRowKind::IndexColumn, 1, 1},
        {portName, MibRowKind::Column, 1, 1},
        {portSpeed, MibRowKind::Column, 1, 1},
        // A row that augments another is a table row with that row's index.
        {extTable, MibRowKind::Table, -2, -2},
        {extRow, MibRowKind::TableRow, 1, 1},
        {extBytes, MibRowKind::Column, 1, 1},
        // A structure object with children is a folder; its leaves carry no value.
        {identity, MibRowKind::Folder, -2, -2},
        {identity->children[0].get(), MibRowKind::Hidden, -2, -2},
        {identity->children[1].get(), MibRowKind::Hidden, -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->label.toStdString());
        EXPECT_EQ(mibRowKind(tree, *c.object), c.kind);
        EXPECT_EQ(c.object->lowInstance, c.low);
        EXPECT_EQ(c.object->highInstance, c.high);
    }
    // The augmenting row reports portEntry's index, written with a leading space.
    EXPECT_EQ(mibIndexText(mibRowIndexes(tree, *extRow)),
              QStringLiteral(" portIndex"));
    EXPECT_EQ(sysDescr->oid(), QStringLiteral("1.3.6.1.1.1"));
}

// portEntry now augments portExtEntry, which augments portEntry, and neither has an index; the
// lookup must end and return nothing rather than loop.
TEST_F(MibImportTest, AugmentsLoopsEndWithoutAnIndex)
{
    row->indexes.clear();
    row->augments = QStringLiteral("portExtEntry");
    EXPECT_TRUE(mibRowIndexes(tree, *extRow).empty());
}

// The scalar's OID gains a leading dot and the instance 0: 1.3.6.1.1.1 becomes ".1.3.6.1.1.1.0".
// An import at the device lands in its values folder, and the value points at the device's data.
TEST_F(MibImportTest, AScalarBecomesOneValueReadConstantly)
{
    sysDescr->checked = true;
    EXPECT_EQ(import(dev).added, 1);
    const TreeNode* values = valuesOf(dev);
    ASSERT_EQ(values->childCount(), 1);
    const TreeNode* node = values->firstChild();
    EXPECT_EQ(node->caption(), QStringLiteral("sysDescr"));
    const auto* value = node->dataAs<TSNMPValue>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Name, QStringLiteral("sysDescr"));
    EXPECT_EQ(value->Oid, QStringLiteral(".1.3.6.1.1.1.0"));
    EXPECT_EQ(value->ValueType, 72);
    EXPECT_EQ(value->Reading, 1);
    EXPECT_EQ(value->DeviceRef, dev->data());
}

// Range 1..3 yields three values at .1, .2 and .3. The first keeps the bare label and the later
// ones get " 1" and " 2" so that no two captions are equal.
TEST_F(MibImportTest, AColumnBecomesOneValuePerInstanceWithUniqueNames)
{
    portSpeed->checked = true;
    setMibInstanceRange(*portSpeed, 1, 3);
    EXPECT_EQ(import(valuesOf(dev)).added, 3);
    EXPECT_EQ(captionsOf(valuesOf(dev)), QStringList({"portSpeed", "portSpeed 1", "portSpeed 2"}));
    EXPECT_EQ(oidsBelow(valuesOf(dev)),
              QStringList({".1.3.6.1.2.1.3.1", ".1.3.6.1.2.1.3.2", ".1.3.6.1.2.1.3.3"}));
}

// A range set on the row reaches every column. Setting one on the system folder leaves sysDescr's
// low id at the 0 it started with.
TEST_F(MibImportTest, RangeOfARowGoesToEveryColumn)
{
    setMibInstanceRange(*row, 2, 5);
    for (const MibObject* column : {portIndex, portName, portSpeed, portLimit}) {
        EXPECT_EQ(column->lowInstance, 2);
        EXPECT_EQ(column->highInstance, 5);
    }
    // A scalar's range stays its own.
    setMibInstanceRange(*system, 7, 8);
    EXPECT_EQ(sysDescr->lowInstance, 0);
}

// The augmenting row's column starts at 1..1, so it gets instance .1 after 1.3.6.1.3.1.1 rather
// than the scalar .0.
TEST_F(MibImportTest, ColumnsOfAnAugmentingRowGetInstancesNotScalarIds)
{
    extBytes->checked = true;
    EXPECT_EQ(import(dev).added, 1);
    EXPECT_EQ(oidsBelow(valuesOf(dev)), QStringList({".1.3.6.1.3.1.1.1"}));
    EXPECT_EQ(valuesOf(dev)->firstChild()->dataAs<TSNMPValue>()->ValueType, 20);
}

// Four are added: the system group and its three scalars. The group holds them in subid order (1,
// 3, 5), not in label order.
TEST_F(MibImportTest, AMarkedBranchBecomesAValuesGroupOfWhatLandsInIt)
{
    setMibChecked(*system, true);
    setMibChecked(*identity, true);  // nothing below it carries a value: no group
    EXPECT_EQ(import(dev).added, 4);
    const TreeNode* values = valuesOf(dev);
    ASSERT_EQ(captionsOf(values), QStringList({"system"}));
    const TreeNode* group = values->firstChild();
    EXPECT_TRUE(group->is(TNodeType::ntValuesGroup));
    // Sorted in (values by identifier) once the import is done.
    EXPECT_EQ(captionsOf(group), QStringList({"sysDescr", "sysUpTime", "sysName"}));
}

// Four are added: the portTable group, the nested portEntry group, and the two columns with an
// access other than no-access.
TEST_F(MibImportTest, NestedMarkedBranchesNestTheirGroups)
{
    setMibChecked(*table, true);
    EXPECT_EQ(import(dev).added, 4);  // two groups, two readable columns
    const TreeNode* tableGroup = valuesOf(dev)->firstChild();
    ASSERT_EQ(captionsOf(valuesOf(dev)), QStringList({"portTable"}));
    ASSERT_EQ(captionsOf(tableGroup), QStringList({"portEntry"}));
    // Index columns that no get can read are left out.
    EXPECT_EQ(captionsOf(tableGroup->firstChild()), QStringList({"portSpeed", "portLimit"}));
}

// Only sysName (read-write) and portLimit (read-create) are writable. The column gets instance 1
// and the scalar gets .0, no group is made, and the values folder stays empty.
TEST_F(MibImportTest, UnderCommandsOnlyWritableObjectsBecomeSetCommandsWithoutGroups)
{
    setMibChecked(*system, true);
    setMibChecked(*table, true);
    const TreeNode* commands = commandsOf(dev);
    EXPECT_EQ(import(commands).added, 2);
    EXPECT_EQ(captionsOf(commands), QStringList({"portLimit", "sysName"}));
    EXPECT_EQ(oidsBelow(commands), QStringList({".1.3.6.1.2.1.4.1", ".1.3.6.1.1.5.0"}));
    const auto* limit = commands->firstChild()->dataAs<TSnmpCommand>();
    EXPECT_EQ(limit->DataTypes.at(0), 8);  // UInt32
    const auto* name = commands->lastChild()->dataAs<TSnmpCommand>();
    EXPECT_EQ(name->DataTypes.at(0), 0);  // OctetString
    EXPECT_EQ(valuesOf(dev)->childCount(), 0);
}

// The cap is 1000 instances for one column. One column over the cap refuses the whole import, so
// even the checked sysUpTime is not added. The expected count is 1 for sysUpTime plus the column's
// instances: for 5..3 it is max(3-5+1,1)=1, so 2 children.
TEST_F(MibImportTest, InstanceRangesAboveTheCapAddNothing)
{
    struct Case {
        std::int64_t low, high;
        bool refused;
    };
    const Case cases[] = {
        {1, 1000, false},  // exactly the cap
        {1, 1001, true},         {0, 2147483647, true},
        {5, 3, false},            // a high id below the low one: the low id alone
        {-1, 2147483647, false},  // no low id: the bare identifier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        // Each case gets its own new group, so values left by earlier cases do not count.
        TreeNode* target = valuesGroup(dev, QStringLiteral("G%1").arg(c.high));
        sysUpTime->checked = portSpeed->checked = true;
        setMibInstanceRange(*portSpeed, c.low, c.high);
        const MibImportOutcome outcome = import(target);
        EXPECT_EQ(!outcome.refusal.isEmpty(), c.refused);
        if (c.refused) {
            EXPECT_EQ(outcome.added, 0);
            EXPECT_EQ(target->childCount(), 0);
            EXPECT_TRUE(outcome.refusal.contains(QStringLiteral("portSpeed")));
        } else {
            EXPECT_EQ(target->childCount(),
                      1 + (c.low < 0 ? 1 : std::max<std::int64_t>(c.high - c.low + 1, 1)));
        }
    }
}

// The checks run in order: nothing selected comes first even on a Modbus device, then the
// channel's protocol, then whether the node can take values. An empty string means the import may
// proceed, and a refused target adds nothing.
TEST_F(MibImportTest, RefusalsComeInTheirOrder)
{
    TreeNode* modbus = device(channel(TProtocol::protocolModbusRTUmaster), QStringLiteral("M"));
    struct Case {
        const TreeNode* target;
        bool selected;
        const char* message;
    };
    const Case cases[] = {
        {dev, false, "No items selected for import"},
        {modbus, false, "No items selected for import"},
        {modbus, true, "The selected node must belong to a channel with SNMP manager protocol"},
        {config.fVariables, true,
         "The selected node must belong to a channel with SNMP manager protocol"},
        {manager, true, "Cannot add values to this node"},
        {dev, true, ""},
        {valuesOf(dev), true, ""},
        {commandsOf(dev), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(mibImportRefusal(c.target, c.selected), QString::fromLatin1(c.message));
    }
    sysDescr->checked = true;
    EXPECT_EQ(import(manager).added, 0);
}

// The test expects each type code to map to a value type, a command data type and a syntax name;
// code 21 has no syntax name.
TEST(MibImportRules, TypeCodesMapToRecordTypes)
{
    struct Case {
        int type;
        int valueType, commandType;
        const char* syntax;
    };
    const Case cases[] = {
        {1, 72, 2, "Object Identifier"},
        {2, 72, 0, "Octet String"},
        {3, 3, 1, "INTEGER"},
        {5, 72, 0, "IpAddress"},
        {6, 19, 4, "COUNTER"},
        {7, 19, 3, "GAUGE"},
        {8, 19, 6, "TIMETICKS"},
        {9, 20, 1, "OPAQUE"},
        {11, 20, 7, "Counter64"},
        {12, 72, 0, "BITSTRING"},
        {15, 19, 8, "Unsigned32"},
        {16, 3, 1, "Integer32"},
        {21, 3, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(mibImportValueType(c.type), c.valueType);
        EXPECT_EQ(mibImportCommandDataType(c.type), c.commandType);
        EXPECT_EQ(mibSyntaxName(c.type), QString::fromLatin1(c.syntax));
    }
    // An access code with no name gives an empty string.
    EXPECT_EQ(mibAccessName(18), QStringLiteral("READ-ONLY"));
    EXPECT_EQ(mibAccessName(19), QStringLiteral("READ-WRITE"));
    EXPECT_EQ(mibAccessName(21), QStringLiteral("NO-ACCESS"));
    EXPECT_EQ(mibAccessName(99), QString());
}

// Leading spaces and tabs go from each line while inner tabs stay; lines are joined with CRLF and
// the final line break is kept.
TEST(MibImportRules, DescriptionLinesLoseLeadingBlanksAndJoinWithCrLf)
{
    EXPECT_EQ(
        mibDescriptionText(QStringLiteral("First line.\n        Second\tline.\n\t  Third\r\n")),
        QStringLiteral("First line.\r\nSecond\tline.\r\nThird\r\n"));
}

}  // namespace
}  // namespace telmara
