/*
 * Checks the pure rules behind the system settings page. They decide which drop-down position each
 * stored modem model, time source and status-message code shows, which group a stored sysadmin
 * group id shows as, and which clock notice a time source raises given the GSM settings. They also
 * decide which time zone entry is shown and whether it is the stored one. Each test builds plain
 * records or lists and compares the rule functions' results, so no widget is involved.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/Recipients.h"
#include "model/SettingsRecords.h"
#include "model/SystemSettingsRules.h"

using namespace telmara;

namespace {

// TDatasource_HRB shares position 0 with TNone, so mapping that position back cannot give it. A
// code outside the enum yields -1.
TEST(SystemSettingsRules, ModelDropDownPositions)
{
    struct Case {
        TModemModel model;
        int index;
    };
    const Case cases[] = {
        {TModemModel::TNone, 0},
        {TModemModel::TModem_KA50_ZEL, 1},
        {TModemModel::TModem_PX1_ZEL, 2},
        {TModemModel::TModem_PX2_ZEL, 3},
        {TModemModel::TGH_R_ZEL, 4},
        {TModemModel::TDatasource_HRB, 0},  // not offered: shows as "Not defined"
        {static_cast<TModemModel>(9), -1},  // no model: no selection
    };
    for (const Case& c : cases) {
        // The streamed ordinal names the failing case in the gtest output.
        EXPECT_EQ(modemModelChoiceIndex(c.model), c.index) << int(ord(c.model));
        // Every offered position maps back to its own model.
        if (c.index >= 0 && c.model != TModemModel::TDatasource_HRB) {
            EXPECT_EQ(modemModelOfChoice(c.index), c.model) << c.index;
        }
    }
}

TEST(SystemSettingsRules, AGoneSysadminGroupShowsAsTheEmptyGroup)
{
    Recipients recipients;
    recipients.AppendAbonentGroup(5, QStringLiteral("Admins"), {});
    // Only the id of an existing group is kept. 0, an unknown id and a negative id all show as 0.
    EXPECT_EQ(shownSysadminGroup(recipients, 5), 5);
    EXPECT_EQ(shownSysadminGroup(recipients, 0), 0);
    EXPECT_EQ(shownSysadminGroup(recipients, 77), 0);
    EXPECT_EQ(shownSysadminGroup(recipients, -1), 0);
}

TEST(SystemSettingsRules, ClockNoticeAndEnabling)
{
    struct Case {
        TTimeSync source;
        bool useGprs;
        const char* selfNumber;
        ClockNotice notice;
        bool statusEnabled;
        bool ntpEnabled;
    };
    // An SMS source raises NoSelfNumber only when the self number is blank after trimming, so "
    // +100 " passes. An internet source without GPRS raises GprsDisabled whatever the number. Only
    // the internet source enables the NTP server. Every source but spNone, even an unknown code,
    // enables the status message.
    const Case cases[] = {
        {TTimeSync::spNone, false, "", ClockNotice::None, false, false},
        {TTimeSync::spInternet, false, "+100", ClockNotice::GprsDisabled, true, true},
        {TTimeSync::spInternet, true, "", ClockNotice::None, true, true},
        {TTimeSync::spSms, false, "  ", ClockNotice::NoSelfNumber, true, false},
        {TTimeSync::spSms, false, " +100 ", ClockNotice::None, true, false},
        {static_cast<TTimeSync>(7), false, "", ClockNotice::None, true, false},
    };
    for (const Case& c : cases) {
        // A fresh record per case, so no field set by one case leaks into the next.
        TGSMSettings gsm;
        gsm.useGPRS = c.useGprs;
        gsm.SelfNumber = QString::fromLatin1(c.selfNumber);
        const int code = ord(c.source);
        EXPECT_EQ(clockNotice(c.source, gsm), c.notice) << code << " " << c.selfNumber;
        EXPECT_EQ(syncStatusMessageEnabled(c.source), c.statusEnabled) << code;
        EXPECT_EQ(ntpServerEnabled(c.source), c.ntpEnabled) << code;
    }
}

TEST(SystemSettingsRules, StoredCodesOutsideTheDropDownsShowNoSelection)
{
    // Stored codes with no drop-down entry give -1, which leaves the list unselected.
    EXPECT_EQ(timeSyncChoiceIndex(TTimeSync::spSms), 2);
    EXPECT_EQ(timeSyncChoiceIndex(static_cast<TTimeSync>(3)), -1);
    EXPECT_EQ(syncStatusMessageChoiceIndex(TDTSyncStatusMessage::dtMessageAnytimeAlways), 3);
    EXPECT_EQ(syncStatusMessageChoiceIndex(static_cast<TDTSyncStatusMessage>(4)), -1);
}

TEST(SystemSettingsRules, TheStoredZoneIsShownElseTheDefaultOneAsNotStored)
{
    TimeZoneRule berlin;
    berlin.Bias = -60;
    TimeZoneRule moscow;
    moscow.Bias = -180;
    TimeZoneRule elsewhere;
    elsewhere.Bias = 500;
    const TimeZoneList zones = {
        {QStringLiteral("(UTC+01:00) Berlin"), QStringLiteral("W. Europe Standard Time"), berlin},
        {QStringLiteral("(UTC+03:00) Moscow"), QStringLiteral("Russian Standard Time"), moscow},
        {QStringLiteral("(UTC) Coordinated Universal Time"),
         QStringLiteral("Coordinated Universal Time"), TimeZoneRule{}},
    };
    struct Case {
        const char* stored;
        TimeZoneRule current;
        int index;
        bool isStored;
    };
    // An exact stored name gives its entry with isStored true. Otherwise the entry follows the
    // current rule's bias: berlin gives 0 and moscow gives 1. A bias that no entry has, such as
    // 500, falls back to the universal entry at 2.
    const Case cases[] = {
        {"Russian Standard Time", berlin, 1, true},
        {"Russian Standard", berlin, 0, false},  // names match exactly, never in part
        {"", moscow, 1, false},
        {"Nowhere Time", elsewhere, 2, false},  // falls back to universal time
    };
    for (const Case& c : cases) {
        const ShownTimeZone shown = shownTimeZone(zones, QString::fromLatin1(c.stored), c.current);
        EXPECT_EQ(shown.index, c.index) << c.stored;
        EXPECT_EQ(shown.isStored, c.isStored) << c.stored;
    }
    // An empty zone list yields -1 even though the stored name would otherwise match.
    EXPECT_EQ(shownTimeZone({}, QStringLiteral("Russian Standard Time"), berlin).index, -1);
}

}  // namespace
