#pragma once
// Kinds of tree nodes. The numbers are stored in settings documents and must not change;
// 0 to 2 and 24 are unused, 14 is a retired kind that only old documents contain.

#include <cstdint>

namespace telmara {

enum class TNodeType : std::uint8_t {
    ntNone = 0,  // only the invisible root that holds the top-level nodes
    ntDevice = 3,
    ntValuesFolder = 4,
    ntValuesGroup = 5,
    ntCommandsFolder = 6,
    ntValue = 7,
    ntCommand = 8,
    ntSubscribers = 9,
    ntSubscriberGroups = 10,
    ntScheduler = 11,
    ntTask = 12,
    ntSystemSettings = 13,
    ntGSMSettings = 15,
    ntGPIOSettings = 16,
    ntInputs = 17,
    ntOutputs = 18,
    ntInput = 19,
    ntOutput = 20,
    ntVariables = 21,
    ntVariablesGroup = 22,
    ntVariable = 23,
    ntIncomingCalls = 25,
    ntModemStrings = 26,
    ntSystemStrings = 27,
    ntUserStrings = 28,
    ntSocketFolder = 29,
    ntRemoteComPort = 30,
    ntCommChannel = 31,
    ntCommChannels = 32,
    ntSystemTags = 33,
    ntSystemValue = 34,
    ntSystemCommand = 35,
};

// Indexes into the main window's image list. Only the four system-settings pages give
// their image a meaning: it tells them apart.
namespace image {
constexpr int Channel = 0;
constexpr int CommandsFolder = 3;
constexpr int Device = 2;
constexpr int ValuesFolder = 4;
constexpr int Value = 5;
constexpr int Command = 6;
constexpr int Subscribers = 7;
constexpr int SubscriberGroups = 8;
constexpr int Task = 9;
constexpr int Scheduler = 12;
constexpr int SystemSettings = 13;
constexpr int IncomingCalls = 14;
constexpr int GSMSettings = 26;
constexpr int GPIOSettings = 27;
constexpr int SocketFolder = 27;
constexpr int InputsOutputs = 28;
constexpr int VariablesGroup = 29;
constexpr int Variable = 32;
constexpr int Variables = 32;
constexpr int RemoteComPort = 36;
constexpr int ModemStrings = 37;
constexpr int SystemTags = 43;
constexpr int PageClock = 46;
constexpr int PageMessages = 47;
constexpr int PageEmail = 48;
constexpr int PageTelegram = 49;
}  // namespace image

}  // namespace telmara
