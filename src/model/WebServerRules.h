#pragma once
// Rules of the web server connection editor ("Remote connectivity") below its widgets:
// which controls are usable, the connection type choice and the ranges of its numbers.

#include <cstdint>
#include <optional>

namespace telmara {

class Recipients;

// The connection types by their stored codes.
enum class WebServerConnection : std::uint8_t { Permanent = 0, ByEvents = 1 };
// The choice a stored code shows; none for a code that is not offered.
std::optional<WebServerConnection> webServerConnectionOf(std::uint8_t code);

struct WebServerEnabling {
    bool editor = false;          // off while the modem may not use GPRS; the notice shows then
    bool connectionType = false;  // the two connection type choices
    bool eventOptions = false;    // group, minutes and keep-connection box
};
// `connection` is the choice shown (none when no choice is shown).
WebServerEnabling webServerEnabling(bool useGprs, bool useRemoteComPort,
                                    std::optional<WebServerConnection> connection);

// The group a stored group id shows: itself while the group exists, else group 0.
int shownRecipientGroup(const Recipients& recipients, int groupId);

inline constexpr int kMinConnectionMinutes = 2;
inline constexpr int kMaxConnectionMinutes = 1440;

}  // namespace telmara
