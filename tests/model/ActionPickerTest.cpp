/*
 * These tests cover the action picker. buildPickerTree turns a configuration, a field and a task
 * type into a tree of PickerNode, whose pickable leaves carry a reference prefix.
 * defaultReferencePrefix, splitReference and referenceText convert between a node and the text
 * "[prefix.name]", and wantedNodePath finds the node to preselect for a reference.
 * filterPickerTree narrows a tree by typed text. The fixture builds one configuration with an
 * input pin, an output pin, a device "Pump" with values, a value group, a variable and a command,
 * global variables, a task and a user string. describe flattens a tree into path strings so that
 * whole trees can be compared as lists.
 */
#include "model/ActionPicker.h"

#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"

namespace telmara::testing {
namespace {

// Every node of a picker tree as "top/child/leaf", pickable leaves followed by their
// prefix in braces ("Level{Pump}").
QStringList describe(const std::vector<PickerNode>& nodes, const QString& above = {})
{
    // Paths are listed in preorder, each parent before its children, so the filter test can
    // compare lists in order. A non-pickable node gets no braces.
    QStringList out;
    for (const PickerNode& n : nodes) {
        QString path = above.isEmpty() ? n.text : above + '/' + n.text;
        out << (n.pickable ? path + '{' + n.prefix + '}' : path);
        out << describe(n.children, path);
    }
    return out;
}

// Only the texts of the first level are taken, with repeats kept: each pin is its own top node,
// and both carry the socket caption.
QStringList topLevel(const std::vector<PickerNode>& nodes)
{
    QStringList out;
    for (const PickerNode& n : nodes) out << n.text;
    return out;
}

class ActionPickerTest : public TreeTest {
protected:
    ActionPickerTest()
    {
        // Pin 0 becomes the input "Door" and pin 1 the output "Lamp". socket is taken from pin 1,
        // and the expectations use that same caption for the top nodes of both pins.
        auto gpio = buildGpioSettings(TModemModel::TModem_KA50_ZEL);
        gpio->gpio[0].selectedConfig = TGPIOConfigType::gpioInput;
        gpio->gpio[0].NameAsInput = QStringLiteral("Door");
        gpio->gpio[1].selectedConfig = TGPIOConfigType::gpioOutput;
        gpio->gpio[1].NameAsOutput = QStringLiteral("Lamp");
        socket = gpio->socketName(gpio->gpio[1]);
        config.replaceGpioSettings(std::move(gpio));

        // Flow sits in the group "Extra" to show that a nested value still gets the device prefix.
        // Speed is a device variable, and Start is a device command.
        pump = device(firstChannel(), QStringLiteral("Pump"));
        level = value(valuesOf(pump), QStringLiteral("Level"));
        TreeNode* group = valuesGroup(valuesOf(pump), QStringLiteral("Extra"));
        flow = value(group, QStringLiteral("Flow"));
        pumpVar = variable(valuesOf(pump), QStringLiteral("Speed"));
        start = command(commandsOf(pump), QStringLiteral("Start"));
        t1 = variable(config.fVariables, QStringLiteral("t1"));
        // t2 sits in the group "Room" under the global variables, one level deeper than t1.
        TreeNode* vg = variablesGroup(config.fVariables, QStringLiteral("Room"));
        variable(vg, QStringLiteral("t2"));
        night = task(QStringLiteral("Night"));
        // Adds the user string "reply", which the string fields below list as "User
        // strings/reply{str}".
        config.fStrings->dataAs<TModemStrings>()->UserStrings.push_back(
            {QStringLiteral("reply"), QString()});
    }

    // "Pump" is the default own context, so the picks below are judged as seen from the Pump
    // device.
    std::vector<PickerNode> tree(PickerField field, TTaskType type = TTaskType::tsSetVariable,
                                 const QString& prefix = QStringLiteral("Pump"))
    {
        return buildPickerTree(config, field, type, prefix);
    }

    QString socket;
    TreeNode* pump;
    TreeNode* level;
    TreeNode* flow;
    TreeNode* pumpVar;
    TreeNode* start;
    TreeNode* t1;
    TreeNode* night;
};

TEST_F(ActionPickerTest, ConditionListsPinsDeviceValuesVariablesAndSystemValues)
{
    const auto nodes = tree(PickerField::Condition);
    const QString channel = firstChannel()->caption();
    // A Condition tree lists the pins, the channel, the variables and the system tags in that
    // order. Commands and user strings are left out, as the last two checks confirm.
    EXPECT_EQ(topLevel(nodes), (QStringList{socket, socket, channel, "Variables", "System tags"}));
    const QStringList all = describe(nodes);
    for (const QString& expected :
         {socket + "/Door{" + socket + "}", socket + "/Lamp{" + socket + "}",
          channel + "/Pump/Level{Pump}", channel + "/Pump/Extra/Flow{Pump}",
          channel + "/Pump/Speed{Pump}", QString("Variables/t1{var}"),
          QString("Variables/Room/t2{var}"), QString("System tags/gsm/gsm_lat{sys}")})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(all.join(' ').contains("Start"));
    EXPECT_FALSE(all.join(' ').contains("reply"));
}

TEST_F(ActionPickerTest, EachFieldListsItsOwnBranches)
{
    const QString channel = firstChannel()->caption();
    struct Case {
        PickerField field;
        TTaskType type;
        QStringList top;
        QStringList has;
        QStringList hasNot;
    };
    // Each field lists only its own branches. VariableName shows Extra as a branch without braces
    // but leaves out values such as Flow. A string task's fields list user strings. OutputName
    // lists only the output pin. Commands sit under a "Commands" node. TrapTags lists everything
    // except commands. TaskName gives tasks the prefix passed in ("Pump"), although a task's own
    // prefix is empty.
    const Case cases[] = {
        {PickerField::VariableName,
         TTaskType::tsSetVariable,
         {channel, "Variables"},
         {channel + "/Pump/Extra", channel + "/Pump/Speed{Pump}", "Variables/t1{var}"},
         {channel + "/Pump/Level{Pump}", channel + "/Pump/Extra/Flow{Pump}"}},
        {PickerField::VariableName,
         TTaskType::tsSetString,
         {"User strings"},
         {"User strings/reply{str}"},
         {}},
        {PickerField::SetValue,
         TTaskType::tsSetVariable,
         {socket, socket, channel, "Variables", "System tags"},
         {channel + "/Pump/Level{Pump}"},
         {"User strings"}},
        {PickerField::SetValue,
         TTaskType::tsSetString,
         {socket, socket, "User strings", channel, "Variables", "System tags"},
         {"User strings/reply{str}"},
         {}},
        {PickerField::OutputName,
         TTaskType::tsSetOutput,
         {socket},
         {socket + "/Lamp{" + socket + "}"},
         {socket + "/Door{" + socket + "}"}},
        {PickerField::OutputValue,
         TTaskType::tsSetOutput,
         {socket, socket, channel, "Variables", "System tags"},
         {},
         {}},
        {PickerField::ParseString,
         TTaskType::tsParseString,
         {"User strings"},
         {"User strings/reply{str}"},
         {}},
        {PickerField::ParseTarget,
         TTaskType::tsParseString,
         {channel, "Variables"},
         {channel + "/Pump/Speed{Pump}"},
         {channel + "/Pump/Level{Pump}"}},
        {PickerField::UssdResult, TTaskType::tsSendUSSD, {"User strings"}, {}, {}},
        {PickerField::CommandName,
         TTaskType::tsExecCommand,
         {channel, "System tags"},
         {channel + "/Pump/Commands/Start{Pump}", "System tags/reboot{sys}"},
         {channel + "/Pump/Level{Pump}"}},
        {PickerField::TrapTags,
         TTaskType::tsUnknown,
         {socket, socket, "User strings", channel, "Variables", "System tags"},
         {"User strings/reply{str}", channel + "/Pump/Level{Pump}", "Variables/t1{var}",
          socket + "/Door{" + socket + "}", "System tags/gsm/gsm_lat{sys}"},
         {channel + "/Pump/Commands/Start{Pump}"}},
        {PickerField::TaskName,
         TTaskType::tsExecuteTask,
         {"Scheduled tasks"},
         {"Scheduled tasks/Night{Pump}"},
         {}},
    };
    for (const Case& c : cases) {
        const auto nodes = tree(c.field, c.type);
        const QStringList all = describe(nodes);
        // The trace gives the field and type as numbers, so a failing case can be found among the
        // rows.
        SCOPED_TRACE(::testing::Message() << int(c.field) << "/" << int(c.type));
        EXPECT_EQ(topLevel(nodes), c.top);
        for (const QString& s : c.has) EXPECT_TRUE(all.contains(s)) << s.toStdString();
        for (const QString& s : c.hasNot) EXPECT_FALSE(all.contains(s)) << s.toStdString();
    }
}

TEST_F(ActionPickerTest, OwnPrefixIsClimbedFromTheOwnerNode)
{
    // The first leaf under the system values folder and the first leaf under the GPIO outputs.
    TreeNode* sysValue = config.systemValuesFolder()->firstChild()->firstChild();
    TreeNode* output = config.fGPIOOutputs->firstChild()->firstChild();
    // The prefix climbs to the owning device's caption, even from inside the group Extra. Global
    // variables give "var", system values "sys", an output its socket, a task "", and child 1 of
    // the strings folder "str".
    EXPECT_EQ(defaultReferencePrefix(*level), "Pump");
    EXPECT_EQ(defaultReferencePrefix(*flow), "Pump");
    EXPECT_EQ(defaultReferencePrefix(*pumpVar), "Pump");
    EXPECT_EQ(defaultReferencePrefix(*t1), "var");
    EXPECT_EQ(defaultReferencePrefix(*sysValue), "sys");
    EXPECT_EQ(defaultReferencePrefix(*output), socket);
    EXPECT_EQ(defaultReferencePrefix(*night), "");
    EXPECT_EQ(defaultReferencePrefix(*config.fStrings->child(1)), "str");
}

TEST(ReferenceText, SplitIntoPrefixAndName)
{
    struct Case {
        const char* text;
        const char* prefix;
        const char* name;
    };
    // A leading '[' is removed along with the text's last character, whatever that is, and a '.'
    // splits prefix from name. Without a '.' the own prefix is used. "[.x]" keeps the empty prefix
    // rather than the own one.
    const Case cases[] = {
        {"[Pump.Level]", "Pump", "Level"},
        {"[Level]", "own", "Level"},
        {"Level", "own", "Level"},
        {"", "own", ""},
        {"[", "own", ""},
        {"[var.t1] + 3", "var", "t1] + "},  // the last character is dropped, as typed
        {"[a]b.c]", "a]b", "c"},            // "." after "]" still splits
        {"x.y]", "own", "x.y]"},            // no "[": the whole text
        {"[.x]", "", "x"},
    };
    for (const Case& c : cases) {
        const WantedReference r = splitReference(c.text, "own");
        EXPECT_EQ(r.prefix, c.prefix) << c.text;
        EXPECT_EQ(r.name, c.name) << c.text;
    }
}

TEST(ReferenceText, ShortInTheOwnContextFullElsewhere)
{
    // The short form "[name]" is used when the prefix equals the own context, ignoring case
    // ("PUMP" and "Pump"). Otherwise the full "[prefix.name]" is written.
    EXPECT_EQ(referenceText("Pump", "Level", "Pump"), "[Level]");
    EXPECT_EQ(referenceText("PUMP", "Level", "Pump"), "[Level]");
    EXPECT_EQ(referenceText("var", "t1", "Pump"), "[var.t1]");
    EXPECT_EQ(referenceText("", "Night", ""), "[Night]");
}

TEST_F(ActionPickerTest, OpeningOnAFullReferenceSelectsTheTagAndAPickWritesItShort)
{
    const QString own = defaultReferencePrefix(*level);
    const auto nodes = tree(PickerField::Condition, TTaskType::tsSetVariable, own);
    // The path is a list of child indexes, from the top level downward; the loop below walks it.
    const std::vector<int> path = wantedNodePath(nodes, splitReference("[Pump.Level]", own));
    ASSERT_FALSE(path.empty());
    const PickerNode* n = nullptr;
    const std::vector<PickerNode>* level0 = &nodes;
    for (int i : path) {
        n = &(*level0)[static_cast<std::size_t>(i)];
        level0 = &n->children;
    }
    EXPECT_EQ(n->text, "Level");
    EXPECT_TRUE(n->pickable);
    // Because the picked node's prefix is the own context, the written reference loses its prefix.
    EXPECT_EQ(referenceText(n->prefix, n->text, own), "[Level]");
}

TEST_F(ActionPickerTest, OpeningOnAnUnknownTagSelectsItsDeviceOrTheFirstDevice)
{
    // Tank is added after the fixture, so it is the channel's second device. The lower-case "tank"
    // still finds it, and the path is channel then device.
    TreeNode* tank = device(firstChannel(), QStringLiteral("Tank"));
    const auto nodes = tree(PickerField::Condition, TTaskType::tsSetVariable, "var");
    const std::vector<int> toTank = wantedNodePath(nodes, splitReference("[tank.gone]", "var"));
    ASSERT_EQ(toTank.size(), 2u);
    EXPECT_EQ(nodes[static_cast<std::size_t>(toTank[0])]
                  .children[static_cast<std::size_t>(toTank[1])]
                  .text,
              tank->caption());
    // An empty prefix selects the first device of the first channel.
    const std::vector<int> first = wantedNodePath(nodes, splitReference("[.gone]", "var"));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], 0);
    // A variable reference that names no variable selects nothing.
    EXPECT_TRUE(wantedNodePath(nodes, splitReference("[gone]", "var")).empty());
}

TEST(PickerFilter, KeepsMatchesWithTheirBranchAndEverythingBelowAMatch)
{
    // A node without children is a pickable tag.
    const auto node = [](const char* text, std::vector<PickerNode> children = {}) {
        PickerNode n;
        n.text = QString::fromLatin1(text);
        n.pickable = children.empty();
        n.children = std::move(children);
        return n;
    };
    const std::vector<PickerNode> tree{
        node("Channel 1", {node("Pump", {node("Level"), node("Pressure")}),
                           node("Tank", {node("level2"), node("Valve")})}),
        node("Variables", {node("Total")}),
    };
    // An empty or blank filter keeps everything. Matching ignores case and surrounding blanks. A
    // match keeps its ancestors and everything below it, so "pump" keeps Pressure and "LEV" keeps
    // Tank only for level2, dropping Valve.
    const struct {
        const char* filter;
        QStringList kept;
    } cases[] = {
        {"", describe(tree)},
        {"  ", describe(tree)},
        {"LEV",
         {"Channel 1", "Channel 1/Pump", "Channel 1/Pump/Level{}", "Channel 1/Tank",
          "Channel 1/Tank/level2{}"}},
        {"pump",
         {"Channel 1", "Channel 1/Pump", "Channel 1/Pump/Level{}", "Channel 1/Pump/Pressure{}"}},
        {" tot ", {"Variables", "Variables/Total{}"}},
        {"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(filterPickerTree(tree, QString::fromLatin1(c.filter))), c.kept)
            << c.filter;
}

}  // namespace
}  // namespace telmara::testing
