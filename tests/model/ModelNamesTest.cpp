/*
 * Checks the display name and manual file name given for each modem model, including an
 * out-of-range model value, which must fall back to the same pair as TNone.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "model/ModelNames.h"

using namespace telmara;

TEST(ModelNames, NamesAndManualFilesOfEveryModel)
{
    const struct {
        TModemModel model;
        const char* name;
        const char* manual;
    } cases[] = {
        {TModemModel::TNone, "Ошибка", "ошибка.pdf"},
        {TModemModel::TModem_KA50_ZEL, "KA50-ZEL", "ka50-zel.pdf"},
        {TModemModel::TModem_PX1_ZEL, "PX1-ZEL", "px1-zel.pdf"},
        {TModemModel::TDatasource_HRB, "ZEL-HRB", "zel-hrb.pdf"},
        {TModemModel::TGH_R_ZEL, "GH-R-ZEL", "gh-r-zel.pdf"},
        {TModemModel::TModem_PX2_ZEL, "PX2-ZEL", "px2-zel.pdf"},
        // A model byte beyond the table, as a damaged document may hold.
        {static_cast<TModemModel>(200), "Ошибка", "ошибка.pdf"},
    };
    // Expected text is built with fromUtf8 because the fallback name and file are not ASCII.
    for (const auto& c : cases) {
        EXPECT_EQ(modelName(c.model), QString::fromUtf8(c.name));
        EXPECT_EQ(modelManualFileName(c.model), QString::fromUtf8(c.manual));
    }
}
