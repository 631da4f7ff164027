/*
 * Plain data records for the modem's own settings, each deriving from Record and giving every
 * field an in-class default. TGSMSettings holds the GSM, GPRS and roaming options. TSystemSettings
 * holds the model, clock and time-zone rule, message, e-mail, Telegram and send-order options. The
 * clock editor reads TSystemSettings' sync fields against TGSMSettings: Internet synchronisation
 * needs useGPRS, and SMS synchronisation needs a SelfNumber here.
 */
#pragma once
// Records of the modem's own settings: GSM, system, clock, messages, e-mail and Telegram.

#include <QString>
#include <cstdint>

#include "Enums.h"
#include "Record.h"

namespace telmara {

struct TGSMSettings : Record {
    QString pinCode;
    bool RegisterAutomatically = false;
    QString ManualLAI;
    // The clock editor reports GprsDisabled when Internet time synchronisation is chosen while
    // this is false.
    bool useGPRS = false;
    bool useCustomGPRSSettings = false;
    QString gprsAPN;
    QString gprsLogin;
    QString gprsPassword;
    QString gprsDNS;
    bool DoNotUseInRoaming = false;
    bool SendSMSThatInRoaming = false;
    // This number, not TSystemSettings::SelfNumber, is the one clockNotice checks for SMS
    // synchronisation; a value that is blank after trimming counts as missing.
    QString SelfNumber;
    TRAT RAT = TRAT::ratDualPrefer3g;
    bool useGeolocation = false;
};

struct TSystemSettings : Record {
    // TDatasource_HRB is not offered by the model drop-down and shows as its "Not defined"
    // position.
    TModemModel ModemModel = TModemModel::TNone;
    QString gprsAPN;
    QString gprsLogin;
    QString gprsPassword;
    QString gprsDNS;
    QString SelfNumber;
    // The stored code is also the drop-down position; codes from 3 up show no selection.
    TTimeSync TimeSyncSource = TTimeSync::spNone;
    // Looked up by exact name in the zone list; when absent, a default zone is shown but this name
    // is kept.
    QString TimeZoneSelectedStandard;
    std::int32_t TimeZoneRawOffset = 0;
    std::int32_t TimeZoneStartMonth = 0;
    std::int32_t TimeZoneStartDay = 0;
    std::int32_t TimeZoneStartDayOfWeek = 0;
    std::int32_t TimeZoneStartTime = 0;
    std::int32_t TimeZoneEndMonth = 0;
    std::int32_t TimeZoneEndDay = 0;
    std::int32_t TimeZoneEndDayOfWeek = 0;
    std::int32_t TimeZoneEndTime = 0;
    std::int32_t TimeZoneDstSavings = 0;
    std::int32_t SystemAbonentsGroup = 0;
    std::uint16_t MessageSendDelay = 0;
    std::uint16_t IgnoreControlMessageTime = 0;
    bool Transliterate = false;
    QString NTPServer;
    // Like TimeSyncSource, the code is the drop-down position, valid below 4; the choice is
    // disabled while synchronisation is off.
    TDTSyncStatusMessage DTSyncStatusMessage = TDTSyncStatusMessage::dtMessageNever;
    bool DoNotSendSmsAtStart = false;
    bool UseMessagesPrefix = false;
    QString MessagesPrefix;
    bool UseCommonPrefix = false;
    QString SendEmailHost;
    std::uint16_t SendEmailPort = 0;
    bool SendEmailSSL = false;
    QString EmailUser;
    QString EmailPassword;
    bool ReceiveEmail = false;
    QString ReceiveEmailHost;
    std::uint16_t ReceiveEmailPort = 0;
    bool ReceiveEmailSSL = false;
    bool ReceiveEmailSmtp = false;
    QString TelegramBotAPIKey;
    bool TelegramBotReceive = false;
    QString DevicePwd;
    TSendMessagesBehaviour SendMessagesBehaviour = TSendMessagesBehaviour::smbSendWithAllWays;
    std::uint8_t SendWayPriority1 = 0;
    std::uint8_t SendWayPriority2 = 0;
    std::uint8_t SendWayPriority3 = 0;
};

}  // namespace telmara
