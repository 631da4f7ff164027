/*
 * Tests the product selection dialog, which lists modem models and returns the one the user
 * picked. Helpers send raw mouse press and release events to list rows and click buttons by their
 * text. The first test checks the offered list, and the second runs the static selectModel with a
 * modal driver that clicks inside the dialog and confirms or cancels.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "ModalDriver.h"
#include "model/ModelNames.h"
#include "model/QtPrinters.h"
#include "ui/dialogs/TfrmSelectProduct.h"

namespace telmara {
namespace {

// Sends press then release directly, without the event loop; the release carries no held buttons.
void clickAt(QWidget* widget, QPoint pos)
{
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void clickItem(QWidget* dialog, const QString& text)
{
    // Rows of a list widget take mouse input through its viewport, hence the click below goes to
    // the viewport at the row's rectangle.
    auto* list = dialog->findChild<QListWidget*>();
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Exactly one row must have the text, otherwise the click would be ambiguous.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    clickAt(list->viewport(), list->visualItemRect(found[0]).center());
}

void clickButton(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    // Reached only when no button has that text.
    ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(SelectProduct, OffersEachGivenModelOnceInModelOrder)
{
    // The input holds a duplicate and TNone: the list must drop both and sort the rest.
    const TfrmSelectProduct dialog({TModemModel::TModem_PX2_ZEL, TModemModel::TNone,
                                    TModemModel::TModem_KA50_ZEL, TModemModel::TModem_PX2_ZEL});
    EXPECT_EQ(dialog.windowTitle(), "Select device");
    const auto* list = dialog.findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 2);
    // KA50 is listed before PX2 although it was given second, so the order follows the models, not
    // the input.
    EXPECT_EQ(list->item(0)->text(), modelName(TModemModel::TModem_KA50_ZEL));
    EXPECT_EQ(list->item(1)->text(), modelName(TModemModel::TModem_PX2_ZEL));
    // Nothing is selected before any click.
    EXPECT_EQ(dialog.fSelectedModel, TModemModel::TNone);
}

struct SelectCase {
    const char* name;
    std::vector<TModemModel> clicked;
    const char* button;
    TModemModel expected;
};

TEST(SelectProduct, ResultIsTheLastClickedModelOnlyWhenConfirmed)
{
    const TModemModel px1 = TModemModel::TModem_PX1_ZEL;
    const TModemModel gh = TModemModel::TGH_R_ZEL;
    const SelectCase cases[] = {
        {"OK without a click", {}, "OK", TModemModel::TNone},
        {"click then OK", {px1}, "OK", px1},
        {"two clicks then OK", {px1, gh}, "OK", gh},
        {"click then Cancel", {px1}, "Cancel", TModemModel::TNone},
    };
    // The dialog offers these three; each case clicks some of them and then a button.
    const std::vector<TModemModel> offered = {TModemModel::TModem_KA50_ZEL, px1, gh};
    for (const SelectCase& c : cases) {
        // A new driver per case, so allHandled and unexpected refer only to this case's dialog.
        test::ModalDriver modals;
        QWidget window;
        modals.onNextModal([&](QWidget* dialog) {
            // With two clicks the later model wins.
            for (TModemModel m : c.clicked) clickItem(dialog, modelName(m));
            clickButton(dialog, QString::fromLatin1(c.button));
        });
        EXPECT_EQ(TfrmSelectProduct::selectModel(&window, offered), c.expected) << c.name;
        EXPECT_TRUE(modals.allHandled()) << c.name;
        EXPECT_TRUE(modals.unexpected().isEmpty()) << c.name;
    }
}

}  // namespace
}  // namespace telmara
