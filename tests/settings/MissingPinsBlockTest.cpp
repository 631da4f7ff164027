// A document that names a model with fixed pins but holds no inputs/outputs block: the
// configuration gets the model's default pins, so every document saved from it holds the
// pin count the model's readers expect.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "SettingsDump.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"

using namespace telmara;

namespace {

// The header's time of writing is the only field that differs between two saves.
QByteArray withoutTime(const QByteArray& document, bool human)
{
    if (!human) return document.mid(14);
    return QString::fromUtf8(document)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

class MissingPinsBlock : public ::testing::TestWithParam<TModemModel> {};

TEST_P(MissingPinsBlock, TheModelsDefaultPinsAreLoadedAndSavedAlike)
{
    const TModemModel model = GetParam();
    // A user string after the system settings: a reader that misses pins would misread it.
    const QByteArray document =
        QStringLiteral(
            "<Settings VersionPC=\"2\" VersionModem=\"2\" DateTime=\"0\">"
            "<Block BlockType=\"13\" ModemModel=\"%1\"/>"
            "<Block BlockType=\"26\"><UserString Name=\"Greeting\" Value=\"Hi\"/>"
            "</Block></Settings>")
            .arg(static_cast<int>(model))
            .toUtf8();
    Configuration loaded;
    loadSettingsDocument(loaded, document, true);

    Configuration fresh;
    fresh.systemSettings()->ModemModel = model;
    fresh.replaceGpioSettings(buildGpioSettings(model));
    const std::vector<QString> gpioLines = [&] {
        std::vector<QString> lines;
        for (const QString& line : test::dumpSettingsParts(fresh))
            if (line.startsWith(QStringLiteral("gpio."))) lines.push_back(line);
        return lines;
    }();
    ASSERT_FALSE(gpioLines.empty());
    const QStringList loadedLines = test::dumpSettingsParts(loaded);
    for (const QString& line : gpioLines)
        EXPECT_TRUE(loadedLines.contains(line)) << line.toStdString();
    ASSERT_EQ(loaded.gpioSettings()->gpio.size(), fresh.gpioSettings()->gpio.size());

    for (const bool human : {true, false}) {
        const QByteArray first = saveSettingsDocument(loaded, human, false).bytes;
        Configuration again;
        loadSettingsDocument(again, first, human);
        EXPECT_EQ(again.gpioSettings()->gpio.size(), fresh.gpioSettings()->gpio.size());
        EXPECT_EQ(again.fStrings->dataAs<TModemStrings>()->UserStrings,
                  (TModemStringsArray{{QStringLiteral("Greeting"), QStringLiteral("Hi")}}));
        const QByteArray second = saveSettingsDocument(again, human, false).bytes;
        EXPECT_EQ(withoutTime(second, human), withoutTime(first, human)) << human;
    }
}

// The connected modem's model taken into the configuration without rebuilding the pins:
// the document still holds the pins the model's readers expect, and the configuration is
// not changed by saving it.
TEST_P(MissingPinsBlock, PinsOfAnotherLayoutAreWrittenAsTheModelsDefaultPins)
{
    const TModemModel model = GetParam();
    Configuration changed;  // still holds the pins of a model without any
    changed.systemSettings()->ModemModel = model;
    Configuration rebuilt;
    rebuilt.systemSettings()->ModemModel = model;
    rebuilt.replaceGpioSettings(buildGpioSettings(model));

    for (const bool human : {true, false}) {
        EXPECT_EQ(withoutTime(saveSettingsDocument(changed, human, false).bytes, human),
                  withoutTime(saveSettingsDocument(rebuilt, human, false).bytes, human))
            << human;
    }
    EXPECT_TRUE(changed.gpioSettings()->gpio.empty());
}

INSTANTIATE_TEST_SUITE_P(FixedPinModels, MissingPinsBlock,
                         ::testing::Values(TModemModel::TModem_KA50_ZEL,
                                           TModemModel::TModem_PX2_ZEL),
                         [](const ::testing::TestParamInfo<TModemModel>& info) {
                             return info.param == TModemModel::TModem_KA50_ZEL ? "KA50" : "PX2";
                         });

}  // namespace
