/*
 * Byte-sized scoped enumerations for the configuration records, plus a few constants placed just
 * outside their ranges. Each enum has std::uint8_t as its underlying type, so every ordinal fits
 * the one-byte stored fields, and ord at the end turns a member into that byte without loss.
 */
#pragma once
// Enumerations of the configuration records. Every ordinal is stored in settings documents
// and sent to the modem, so members must never be reordered or renumbered.

#include <cstdint>

namespace telmara {

// Ordinals run from 0 to 5 without gaps, and kModemModelCount below is the highest ordinal plus
// one, so it must grow with any new member. FeatureTable.cpp has no row for TDatasource_HRB, so
// isFeatureSupported answers false for it.
enum class TModemModel : std::uint8_t {
    TNone = 0,
    TModem_KA50_ZEL = 1,
    TModem_PX1_ZEL = 2,
    TDatasource_HRB = 3,
    TGH_R_ZEL = 4,
    TModem_PX2_ZEL = 5,
};
constexpr int kModemModelCount = 6;

enum class TRAT : std::uint8_t { ratDualPrefer3g = 0, ratDualPrefer2g = 1, rat2G = 2, rat3G = 3 };

enum class TStoreOption : std::uint8_t {
    soInherit = 0,
    soReserved = 1,
    soChanged = 2,
    soDoNotSave = 3,
};

enum class TTaskType : std::uint8_t {
    tsUnknown = 0,
    tsSendMessageToGroup = 1,
    tsSetVariable = 2,
    tsSetOutput = 3,
    tsExecCommand = 4,
    tsSetString = 5,
    tsParseString = 6,
    tsSendUSSD = 7,
    tsReboot = 8,
    tsWebServer = 9,
    tsExecuteTask = 10,
};

enum class TParseStringOption : std::uint8_t {
    psoAfterSubString = 0,
    psoBeforeSubString = 1,
    psoFirstSubString = 2,
    psoLastSubString = 3,
    psoChosenSubstring = 4,
    psoIsInteger = 5,
};

enum class TSendByOption : std::uint8_t { sboBySms = 0, sboByEmail = 1, sboByTelegram = 2 };

enum class TMessageReceivers : std::uint8_t {
    mrAbgroup = 0,
    mrInitiatorOrAbGroup = 1,
    mrInitiatorAndAbGroup = 2,
};

enum class TExtraConditionOption : std::uint8_t { ecoOnlyLeadingEdge = 0 };

// The eight members use ordinals 0 to 7, which are exactly the eight bits of one EnumSet byte. A
// member with ordinal 8 or higher could not be held in an EnumSet, whose mask shifts 1 by the
// ordinal into a std::uint8_t.
enum class TTagOption : std::uint8_t {
    toUseBit = 0,
    toReverseBytes = 1,
    toReverseWords = 2,
    toUseScaling = 3,
    toScaleMultiply = 4,
    toUseIgnoreInterval = 5,
    toDoNotSaveToDB = 6,
    toUseNullValue = 7,
};

enum class TTagOption2 : std::uint8_t { toDoActionsAlways = 0 };

enum class TVariableOption : std::uint8_t {
    voSaveToFlash = 0,
    voDoActionsAlways = 1,
    voWritableExternally = 2,
};

// The codes run from 0 to 12. kReadingFromTraps takes 13, the first value past vrt60m, so a new
// member here would collide with it.
enum class TValueReadingType : std::uint8_t {
    vrtByNeed = 0,
    vrtContinuously = 1,
    vrtAtReadingsStart = 2,
    vrt5s = 3,
    vrt10s = 4,
    vrt15s = 5,
    vrt30s = 6,
    vrt1m = 7,
    vrt5m = 8,
    vrt10m = 9,
    vrt15m = 10,
    vrt30m = 11,
    vrt60m = 12,
};
// An SNMP value may hold this reading code: taken from received traps, never polled.
constexpr std::uint8_t kReadingFromTraps = 13;

enum class TProtocol : std::uint8_t {
    protocolNone = 0,
    protocolModbusRTUmaster = 1,
    protocolModbusTCPmaster = 2,
    protocolModbusRTUslave = 3,
    protocolModbusTCPslave = 4,
    protocolSNMPAgent = 5,
    protocolSNMPManager = 6,
};

enum class TResultSendReaction : std::uint8_t {
    rsrDoNotSendReply = 0,
    rsrSendIfSuccess = 1,
    rsrSendIfError = 2,
    rsrSendInAnyCase = 3,
};

enum class TConnectionStatusSendSMSReaction : std::uint8_t {
    cssrSendConnectionSuccess = 0,
    cssrSendConnectionFail = 1,
    cssrSendConnectionBroken = 2,
    cssrSendConnectionRestored = 3,
    cssrSendDisconnectedGracefully = 4,
};

// kNoPortId (255) lies far above piTCP (8), so it never equals a real port ordinal.
enum class TPortId : std::uint8_t {
    piRS232 = 0,
    piRS485 = 1,
    piUSB4 = 2,
    pi_GH_rs485_2 = 3,
    pi_GH_mod_1 = 4,
    pi_GH_mod_2 = 5,
    pi_GH_usb_1 = 6,
    pi_GH_usb_2 = 7,
    piTCP = 8,
};
// Stored in TCommChannelRec::PortId when the model has no free port.
constexpr std::uint8_t kNoPortId = 255;

enum class TportInterfaceType : std::uint8_t { pitSerial = 0, pitTCP = 1 };

enum class TTaskStart : std::uint8_t { tsNone = 0, tsStartAt = 1, tsStartEvery = 2 };

enum class TTaskRepeat : std::uint8_t {
    trNone = 0,
    trEverySecond = 1,
    trEveryMinute = 2,
    trEveryHour = 3,
};

enum class TStartPoint : std::uint8_t { spReadStart = 0, spExactTime = 1 };

enum class TTaskOption : std::uint8_t { toExecuteScheduled = 0 };

enum class TGPIOConfigType : std::uint8_t {
    gpioNonConfigured = 0,
    gpioNotUse = 1,
    gpioOutput = 2,
    gpioInput = 3,
};

enum class TTimeSync : std::uint8_t { spNone = 0, spInternet = 1, spSms = 2 };

enum class TDTSyncStatusMessage : std::uint8_t {
    dtMessageNever = 0,
    dtMessageStartError = 1,
    dtMessageStartAlways = 2,
    dtMessageAnytimeAlways = 3,
};

enum class TSendMessagesBehaviour : std::uint8_t {
    smbSendWithAllWays = 0,
    smbSendWithFirstWayOfHighestPriority = 1,
};

// An abbreviated function template that accepts any enumeration of this header and returns its
// stored byte; for example, ord(TPortId::piTCP) is 8.
constexpr std::uint8_t ord(auto member) { return static_cast<std::uint8_t>(member); }

}  // namespace telmara
