// What a person types into a number, time or grid field and does not confirm (the focus
// stays in the field) is taken by every command that uses the configuration.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <QTreeView>

#include "ModalDriver.h"
#include "UnsavedChangesSupport.h"
#include "model/Configuration.h"
#include "model/SampleConfiguration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/EditorPanel.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

// The settings document of `config` without the time it was written at.
QString document(Configuration& config)
{
    return QString::fromUtf8(saveSettingsDocument(config, true, false).bytes)
        .remove(QRegularExpression(QStringLiteral(R"(DateTime="[^"]*")")));
}

// The first value in tree order, or the first one named `name`.
TreeNode* firstValue(Configuration& config, const QString& name = {})
{
    for (TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder())
        if (n->is(TNodeType::ntValue) && (name.isEmpty() || n->caption() == name)) return n;
    return nullptr;
}

int startAddress(const TreeNode* value)
{
    return value ? value->dataAs<TValueRec>()->Adress : -1;
}

bool insideItemView(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// The number and time fields a person can type into on `panel`.
QList<QAbstractSpinBox*> typableFields(QWidget& panel)
{
    QList<QAbstractSpinBox*> fields;
    for (QAbstractSpinBox* spin : panel.findChildren<QAbstractSpinBox*>()) {
        if (!spin->isVisibleTo(&panel) || !spin->isEnabled() || spin->isReadOnly() ||
            insideItemView(spin))
            continue;
        fields << spin;
    }
    return fields;
}

// What to type into `field` so that it shows another value than now, and how the field
// shows it afterwards; empty when the field's range leaves no other value.
struct Typing {
    QString keys;
    bool fromFirstSection = false;  // a time field: the keys replace its first section
};

Typing otherValueFor(QAbstractSpinBox& field)
{
    if (auto* spin = qobject_cast<QSpinBox*>(&field)) {
        if (spin->minimum() == spin->maximum()) return {};
        const int next = spin->value() < spin->maximum() ? spin->value() + 1 : spin->value() - 1;
        return {QString::number(next)};
    }
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(&field)) {
        if (spin->minimum() == spin->maximum()) return {};
        const double step = spin->singleStep() > 0 ? spin->singleStep() : 1.0;
        const double next =
            spin->value() + step <= spin->maximum() ? spin->value() + step : spin->value() - step;
        return {spin->textFromValue(next)};
    }
    if (auto* spin = qobject_cast<Int64SpinBox*>(&field)) {
        if (spin->minimum() == spin->maximum()) return {};
        const qint64 next = spin->value() < spin->maximum() ? spin->value() + 1 : spin->value() - 1;
        return {QString::number(next)};
    }
    if (auto* time = qobject_cast<QDateTimeEdit*>(&field)) {
        // The first section of the fields here is the hour (or the day of a date).
        const QString shown = time->text();
        const int first = shown.left(2).toInt();
        const int next = first == 12 ? 11 : first + 1;  // valid as hour, day and month
        return {QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0')), true};
    }
    ADD_FAILURE() << "a number field of a kind this test does not know: "
                  << field.metaObject()->className();
    return {};
}

// Clicks into `field`, as a person does, and types `typing` without leaving the field.
void typeInto(QAbstractSpinBox& field, const Typing& typing)
{
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(8, field.height() / 2));
    field.setFocus(Qt::MouseFocusReason);
    if (typing.fromFirstSection) {
        QTest::keyClick(&field, Qt::Key_Home);
        if (auto* time = qobject_cast<QDateTimeEdit*>(&field))
            time->setCurrentSectionIndex(0);  // Home moves the cursor, not the section
    } else {
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(&field, typing.keys);
}

QString describe(const TreeNode& node, const QAbstractSpinBox& field)
{
    return node.caption() + QStringLiteral(" / ") + field.objectName() + QStringLiteral(" (") +
           QString::fromLatin1(field.metaObject()->className()) + QStringLiteral(")");
}

class TypedInput : public ::testing::Test {
protected:
    TypedInput()
    {
        Configuration sample;
        sample.NewConfiguration();
        buildSampleConfiguration(sample, SampleSize{2, 3, 2, 3});
        saveToFile(sample, pristine);
        QFile::copy(pristine, file);
        window.setProgramFolder(dir.path());
        window.show();
        EXPECT_TRUE(window.OpenFromFile(file, true));
        activate();
    }
    ~TypedInput() override
    {
        EXPECT_TRUE(modals.allHandled());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
    }

    Configuration& config() { return window.configuration(); }
    EditorPanel* panel() { return window.dock().currentPanel(); }

    // The window is the one the person works in: its shortcuts and focus are live.
    void activate()
    {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Presses `key` where the person is typing, so that the window's shortcut takes it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        activate();
        QWidget* target = QApplication::focusWidget();
        EXPECT_NE(target, nullptr) << "nothing has the focus";
        QTest::keyClick(target ? target : &window, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }

    void clickTreeNode(TreeNode* node)
    {
        QTreeView& tree = window.treeView();
        const QModelIndex index = window.treeModel().indexFromNode(node);
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        QApplication::processEvents();
    }

    // The first value of the sample, shown by its editor, with its start address typed as
    // 4321 and not confirmed.
    TreeNode* typeStartAddress()
    {
        TreeNode* value = firstValue(config());
        EXPECT_NE(value, nullptr);
        if (!value) return nullptr;
        window.selectNode(value);
        auto* address = panel()->findChild<Int64SpinBox*>(QStringLiteral("edtAdress"));
        EXPECT_NE(address, nullptr);
        if (!address) return nullptr;
        typeInto(*address, {QStringLiteral("4321")});
        return value;
    }

    // Presses Ctrl+S where the person is typing: the open file is saved over.
    void pressSave() { press(Qt::Key_S); }

    QTemporaryDir dir;
    QString pristine = dir.filePath(QStringLiteral("pristine.xml"));
    QString file = dir.filePath(QStringLiteral("sample.xml"));
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver modals;
};

TEST_F(TypedInput, EveryNumberAndTimeFieldOfEveryPanelIsSavedThoughItWasNeverLeft)
{
    int tried = 0;
    QStringList lost;
    for (TreeNode* node = config().root().firstChild(); node; node = node->nextInTreeOrder()) {
        window.selectNode(node);
        QApplication::processEvents();
        activate();
        EditorPanel* shown = panel();
        if (!shown || shown->shownNode() != node) continue;
        for (QAbstractSpinBox* field : typableFields(*shown)) {
            if (!field->isEnabled()) continue;  // an earlier field may have turned it off
            const Typing typing = otherValueFor(*field);
            if (typing.keys.isEmpty()) continue;
            const QString before = document(config());
            typeInto(*field, typing);
            pressSave();  // with the focus still in the field
            ++tried;
            if (document(config()) == before) lost << describe(*node, *field);
        }
    }
    EXPECT_GT(tried, 40);
    EXPECT_TRUE(lost.isEmpty()) << "typed and not saved:\n" << lost.join(u'\n').toStdString();
}

TEST_F(TypedInput, AnOpenGridCellIsSavedThoughItWasNeverLeft)
{
    int tried = 0;
    for (TreeNode* node = config().root().firstChild(); node; node = node->nextInTreeOrder()) {
        if (!node->is(TNodeType::ntCommand)) continue;
        window.selectNode(node);
        activate();
        auto* grid = panel()->findChild<QTableWidget*>();
        if (!grid || !grid->isVisibleTo(panel()) || grid->rowCount() == 0) continue;
        const int column = grid->columnCount() - 1;
        QTableWidgetItem* cell = grid->item(0, column);
        if (!cell || !(cell->flags() & Qt::ItemIsEditable)) continue;
        const QString typed =
            cell->text() == QStringLiteral("7") ? QStringLiteral("8") : QStringLiteral("7");
        const QRect rect = grid->visualItemRect(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, grid) << "the cell opened no editor";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        const QString before = document(config());
        pressSave();
        EXPECT_NE(document(config()), before) << node->caption().toStdString();
        EXPECT_EQ(grid->item(0, column)->text(), typed);
        ++tried;
    }
    EXPECT_GT(tried, 0);
}

// Each command that uses the configuration takes a start address typed and not confirmed.
TEST_F(TypedInput, EveryCommandTakesANumberTypedAndNotConfirmed)
{
    // Values are sorted by their start address: the typed one moves among its siblings, so
    // it is found again by its name (the first device's comes first).
    QString typedName;
    const auto typedValue = [&](Configuration& in) { return firstValue(in, typedName); };
    const auto asksToSaveFirst = [&](const std::function<void()>& command) {
        const qsizetype asked = modals.texts().size();
        modals.answerMessageBox(QMessageBox::Cancel);
        command();
        EXPECT_EQ(modals.texts().size(), asked + 1);
        EXPECT_TRUE(window.isModified());
        EXPECT_EQ(startAddress(typedValue(config())), 4321);
    };
    const struct {
        const char* name;
        std::function<void(TreeNode* value)> command;
    } cases[] = {
        {"switching nodes with a click",
         [&](TreeNode* value) {
             clickTreeNode(value->parent());
             EXPECT_EQ(startAddress(value), 4321);
         }},
        {"save",
         [&](TreeNode*) {
             press(Qt::Key_S);
             EXPECT_EQ(startAddress(typedValue(*openFromFile(file))), 4321);
             EXPECT_FALSE(window.isModified());
         }},
        {"save to another file",
         [&](TreeNode*) {
             const QString other = dir.filePath(QStringLiteral("other.xml"));
             modals.onNextModal(test::chooseFile(other));
             window.strips().action(CommandId::Save)->trigger();
             EXPECT_EQ(startAddress(typedValue(*openFromFile(other))), 4321);
         }},
        {"new asks to save first", [&](TreeNode*) { asksToSaveFirst([&] { press(Qt::Key_N); }); }},
        {"open asks to save first", [&](TreeNode*) { asksToSaveFirst([&] { press(Qt::Key_O); }); }},
        {"close asks to save first", [&](TreeNode*) { asksToSaveFirst([&] { window.close(); }); }},
        {"clone copies it",
         [&](TreeNode* value) {
             window.strips().action(CommandId::Clone)->trigger();
             TreeNode* copy = window.selectedNode();
             ASSERT_NE(copy, value);
             EXPECT_EQ(startAddress(copy), 4321);
             EXPECT_EQ(startAddress(value), 4321);
         }},
        {"adding a value keeps it on the value before",
         [&](TreeNode* value) {
             window.strips().action(CommandId::ValAdd)->trigger();
             EXPECT_NE(window.selectedNode(), value);
             EXPECT_EQ(startAddress(value), 4321);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.show();
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(pristine, file));
        ASSERT_TRUE(window.OpenFromFile(file, true));
        activate();
        TreeNode* value = typeStartAddress();
        ASSERT_NE(value, nullptr);
        typedName = value->caption();
        ASSERT_FALSE(window.isModified());
        c.command(value);
    }
}

TEST_F(TypedInput, UndoTakesBackANumberTypedAndNotConfirmedAndRedoBringsItAgain)
{
    TreeNode* value = typeStartAddress();
    ASSERT_NE(value, nullptr);
    const QString name = value->caption();
    clickTreeNode(value->parent());  // the first number is confirmed by leaving the field
    window.selectNode(value);
    auto* address = panel()->findChild<Int64SpinBox*>(QStringLiteral("edtAdress"));
    ASSERT_NE(address, nullptr);
    typeInto(*address, {QStringLiteral("4000")});

    window.undoAction()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(startAddress(firstValue(config(), name)), 4321);
    ASSERT_TRUE(window.redoAction()->isEnabled());
    window.redoAction()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(startAddress(firstValue(config(), name)), 4000);
}

}  // namespace
}  // namespace telmara
