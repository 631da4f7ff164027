/*
 * Plain data records for a channel and the other communication settings, holding what the editors
 * read and write. The nested SNMP structs declare a defaulted operator==, which compares every
 * member in order, including the user and trap host vectors element by element. TCommChannelRec
 * keeps the serial fields, the TCP fields, and both the SNMP agent and manager blocks at once. Its
 * protocol decides which of them the editor pages show.
 */
#pragma once
// Records of communication: channels with their SNMP settings, incoming calls, the web
// server connection and the modem's strings.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "EnumSet.h"
#include "Enums.h"
#include "Record.h"

namespace telmara {

struct TUsmUser {
    QString userName;
    std::uint8_t authProtocol = 0;
    QString authPassword;
    std::uint8_t privProtocol = 0;
    QString privPassword;
    bool read = false;
    bool write = false;
    bool traps = false;
    friend bool operator==(const TUsmUser&, const TUsmUser&) = default;
};
using TUSM = std::vector<TUsmUser>;

struct TSnmpSecuritySettings {
    QString readCommunity;
    QString writeCommunity;
    QString trapCommunity;
    TUSM USM;
    friend bool operator==(const TSnmpSecuritySettings&, const TSnmpSecuritySettings&) = default;
};

struct TSnmpTrapHost {
    bool isActive = false;
    QString hostName;
    bool transportIsUDP = false;
    std::uint16_t port = 0;
    std::uint8_t trapWay = 0;
    std::uint8_t retries = 0;
    std::uint16_t timeout = 0;
    friend bool operator==(const TSnmpTrapHost&, const TSnmpTrapHost&) = default;
};
using TTrapHosts = std::vector<TSnmpTrapHost>;

struct TSNMPAgentProtocolSettings {
    bool transportIsUdp = false;
    bool v1 = false;
    bool v2c = false;
    bool v3 = false;
    TSnmpSecuritySettings snmpAgentSecuritySettings;
    TTrapHosts trapHosts;
    // Read by snmpDeviceId into the device id of the agent's OID prefix.
    QString oidSuffix;
    friend bool operator==(const TSNMPAgentProtocolSettings&,
                           const TSNMPAgentProtocolSettings&) = default;
};

struct TSnmpManagerTrapsReceiveSettings {
    bool trapsTransportIsUdp = false;
    std::uint16_t trapsListenPort = 0;
    // These flags, with snmpVersion, decide in managerSecurityParts which parts of the security
    // dialog may be edited.
    bool receiveTrapsV1 = false;
    bool receiveTrapsV2 = false;
    bool receiveTrapsV3 = false;
    friend bool operator==(const TSnmpManagerTrapsReceiveSettings&,
                           const TSnmpManagerTrapsReceiveSettings&) = default;
};

struct TsnmpManagerCommunicationStatusChangedReaction {
    bool GenerateCommStopAlarm = false;
    bool GenerateCommStartAlarm = false;
    std::int32_t LostReaction = 0;
    std::int32_t AlarmCommGroup = 0;
    friend bool operator==(const TsnmpManagerCommunicationStatusChangedReaction&,
                           const TsnmpManagerCommunicationStatusChangedReaction&) = default;
};

struct TSNMPManagerProtocolSettings {
    bool transportIsUdp = false;
    // Holds 0, 1 or 3, as the "v1", "v2c" and "v3" items of snmpVersionItems.
    std::uint16_t snmpVersion = 0;
    TSnmpSecuritySettings snmpManagerSecuritySettings;
    // Retries, time-out and variables per request are each edited within 1 to 65535.
    std::uint16_t maxRetries = 0;
    std::uint16_t snmpTimeout = 0;
    std::uint16_t maxVariablesBind = 0;
    TSnmpManagerTrapsReceiveSettings snmpManagerTrapsReceiveSettings;
    TsnmpManagerCommunicationStatusChangedReaction snmpManagerCommunicationStatusChangedReaction;
    friend bool operator==(const TSNMPManagerProtocolSettings&,
                           const TSNMPManagerProtocolSettings&) = default;
};

struct TCommChannelRec : Record {
    std::uint8_t PortId = 0;  // a TPortId ordinal, or kNoPortId
    QString PortNum;
    // The serial fields hold the text of an item from serialItems, such as "9600", not its index.
    QString PortSpeed;
    QString StopBit;
    QString DataBit;
    QString Parity;
    QString flowControl;
    TProtocol protocol = TProtocol::protocolNone;
    // In milliseconds, edited within 0 to 10000.
    std::uint16_t RequestDelay = 0;
    QString TCPHost;
    // Moved between 502 and 161 when the protocol moves between a Modbus page and an SNMP page.
    // Edited within 1 to 65535.
    std::uint16_t TCPPort = 0;
    // Edited within 0 to 247.
    std::uint8_t mSlaveID = 0;
    bool mSlaveScaledTagsAreDouble = false;
    std::uint16_t mSlaveUnknownValue = 0;
    TSNMPAgentProtocolSettings snmpAgentSettings;
    TSNMPManagerProtocolSettings snmpManagerSettings;
};

struct TIncomingCalls : Record {
    std::int32_t CSDAbonentsGroup = 0;
    std::uint16_t RequestdelayWhenCSD = 0;
    std::uint16_t ComTimeout = 0;
    QString VoiceCommand;
    std::uint8_t portId = 0;
    QString portAdditionalInfo;
};

using TConnectionStatusSendSMSReactions = EnumSet<TConnectionStatusSendSMSReaction>;

struct TRemoteComPortSettings : Record {
    bool UseRemoteComPort = false;
    std::uint8_t ConnectionType = 0;
    std::int32_t RemoteComPortAbonentsGroup = 0;
    std::uint16_t CancelConnectionInMins = 0;
    bool PreserveConnectionIfMonitoring = false;
    TConnectionStatusSendSMSReactions SendSMSConnectionStatus;
};

struct TModemString {
    QString Name;
    QString Value;
    friend bool operator==(const TModemString&, const TModemString&) = default;
};
using TModemStringsArray = std::vector<TModemString>;

struct TModemStrings : Record {
    TModemStringsArray SystemStrings;
    TModemStringsArray UserStrings;
};

}  // namespace telmara
