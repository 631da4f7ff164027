/*
 * Checks findRegisterClashes on Modbus values built in a test tree, where each value has a read
 * function, a value type and a start address. The scan runs over the whole configuration and
 * reports two kinds of fault: a value whose register range overlaps another value of its device,
 * and a value whose type does not suit its function. In these cases only values read with the same
 * function overlap. Tests either filter the configuration-wide result down to one device or index
 * it by reported value, then check the kind, the pair of nodes and the description text.
 */
#include <gtest/gtest.h>

#include <map>

#include "TreeTestSupport.h"
#include "model/RegisterClashes.h"
#include "model/ValueTypes.h"

namespace telmara::testing {
namespace {

using Kind = RegisterClash::Kind;
namespace vt = valuetype;

class RegisterClashesTest : public TreeTest {
protected:
    // Adds a value under the device's values node and sets the three fields the clash scan reads,
    // returning the node so cases can compare it with a report's value and other pointers.
    TreeNode* modbusValue(TreeNode* dev, const QString& name, std::uint8_t func, std::uint8_t type,
                          std::uint16_t address)
    {
        TreeNode* node = value(valuesOf(dev), name);
        auto* rec = node->dataAs<TValueRec>();
        rec->ReadFunc = func;
        rec->ValueType = type;
        rec->Adress = address;
        return node;
    }
};

TEST_F(RegisterClashesTest, TwoValuesOfOneDevice)
{
    // Two values A and B on one device; when clash is set, the single report must name B as value
    // and A as other.
    struct Case {
        const char* what;
        std::uint8_t func1, type1;
        std::uint16_t address1;
        std::uint8_t func2, type2;
        std::uint16_t address2;
        bool clash;  // the second value overlaps the first
    };
    // Widths traced from the rows: an Integer at 10 covers 10-11, so a Word at 11 clashes. A
    // Double at 10 covers 10-13, so 13 clashes and 14 does not. The same type at the same address
    // twice is not an overlap, but Integer and Single at 10 are.
    const Case cases[] = {
        {"adjacent words", 3, vt::Word, 10, 3, vt::Word, 11, false},
        {"integer's second register", 3, vt::Integer, 10, 3, vt::Word, 11, true},
        {"the same word twice", 3, vt::Word, 10, 3, vt::Word, 10, false},
        {"one pair of registers as two types", 3, vt::Integer, 10, 3, vt::Single, 10, true},
        {"double's last register", 3, vt::Double, 10, 3, vt::Word, 13, true},
        {"just after a double", 3, vt::Double, 10, 3, vt::Int64, 14, false},
        {"holding and input registers", 3, vt::Integer, 10, 4, vt::Word, 11, false},
        {"one coil twice", 1, vt::Boolean, 5, 1, vt::Boolean, 5, false},
        {"a coil and a register", 1, vt::Boolean, 5, 3, vt::Word, 5, false},
    };
    // Each case on a device of its own in one configuration: the same addresses on other
    // devices never clash.
    for (const Case& c : cases) {
        TreeNode* dev = device(firstChannel(), QString::fromUtf8(c.what));
        TreeNode* first = modbusValue(dev, QStringLiteral("A"), c.func1, c.type1, c.address1);
        TreeNode* second = modbusValue(dev, QStringLiteral("B"), c.func2, c.type2, c.address2);
        std::vector<RegisterClash> clashes;
        // The configuration also holds the devices of earlier cases, so only reports whose value
        // lies within this case's device are kept.
        for (const RegisterClash& clash : findRegisterClashes(config))
            if (clash.value->isWithin(dev)) clashes.push_back(clash);
        // The message names the case and, when present, the first description, so a wrong count
        // points at its row.
        ASSERT_EQ(clashes.size(), c.clash ? 1u : 0u)
            << c.what << ": " << (clashes.empty() ? "" : clashes[0].description.toStdString());
        if (!c.clash) continue;
        EXPECT_EQ(clashes[0].kind, Kind::Overlap);
        EXPECT_EQ(clashes[0].value, second) << c.what;
        EXPECT_EQ(clashes[0].other, first) << c.what;
    }
}

TEST_F(RegisterClashesTest, AWideValueClashesWithEveryValueInsideItAndTypesMustFitTheFunction)
{
    TreeNode* dev = device(firstChannel(), QStringLiteral("Meter"));
    // Energy, a Double at 100, spans 100-103, so the Words at 101 and 103 lie inside it. The Word
    // on function 1 and the String on function 4 are type faults, and Door on function 2 shares
    // address 7 with Alarm without a report.
    TreeNode* energy = modbusValue(dev, QStringLiteral("Energy"), 3, vt::Double, 100);
    TreeNode* low = modbusValue(dev, QStringLiteral("Low"), 3, vt::Word, 101);
    TreeNode* high = modbusValue(dev, QStringLiteral("High"), 3, vt::Word, 103);
    TreeNode* alarm = modbusValue(dev, QStringLiteral("Alarm"), 1, vt::Word, 7);
    TreeNode* text = modbusValue(dev, QStringLiteral("Text"), 4, vt::String, 200);
    modbusValue(dev, QStringLiteral("Door"), 2, vt::Boolean, 7);

    const auto clashes = findRegisterClashes(config);
    // Low and High against Energy, plus Alarm and Text as type faults; Energy itself is not
    // reported.
    ASSERT_EQ(clashes.size(), 4u);
    // In tree order of the reported value (siblings are sorted by caption).
    std::map<const TreeNode*, const RegisterClash*> byValue;
    // The map keeps one entry per value, so a size of 4 shows no value was reported twice.
    for (const RegisterClash& clash : clashes) byValue[clash.value] = &clash;
    ASSERT_EQ(byValue.size(), 4u);
    EXPECT_EQ(byValue[low]->other, energy);
    EXPECT_EQ(byValue[high]->other, energy);
    EXPECT_EQ(byValue[low]->description,
              QStringLiteral("registers 101 (Word) overlap registers 100-103 (Double) of "
                             "Values->Energy"));
    EXPECT_EQ(byValue[alarm]->kind, Kind::TypeForFunction);
    EXPECT_EQ(byValue[alarm]->description,
              QStringLiteral("type Word cannot be read with function 01"));
    EXPECT_EQ(byValue[text]->kind, Kind::TypeForFunction);
    // For each neighbouring pair, walking forward from the earlier value must reach the later one,
    // which proves tree order without knowing where each node sits.
    for (std::size_t i = 1; i < clashes.size(); ++i) {
        const TreeNode* before = clashes[i - 1].value;
        bool ordered = false;
        for (const TreeNode* n = before->nextInTreeOrder(); n && !ordered; n = n->nextInTreeOrder())
            ordered = n == clashes[i].value;
        EXPECT_TRUE(ordered) << i;
    }
}

}  // namespace
}  // namespace telmara::testing
