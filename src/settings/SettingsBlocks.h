#pragma once
// The blocks of the modem's own settings: GSM (15), system (13), incoming calls (25) and
// the web server connection (30). Each write function writes the whole "Block" element;
// each read function is called after "BlockType" was read and leaves the element open.

#include "SettingsContext.h"

namespace telmara {

struct TSystemSettings;

void writeGsmSettingsBlock(WriteContext& ctx);
void writeSystemSettingsBlock(WriteContext& ctx);
void writeIncomingCallsBlock(WriteContext& ctx);
void writeWebServerBlock(WriteContext& ctx);

void readGsmSettingsBlock(ReadContext& ctx);
// Reads into `target`: the configuration's record, or a scratch record when only the
// device password is wanted. Throws UserError "Unsupported model" for an unknown model.
void readSystemSettingsBlock(ReadContext& ctx, TSystemSettings& target);
void readIncomingCallsBlock(ReadContext& ctx);
void readWebServerBlock(ReadContext& ctx);

// The web server's group is stored before the groups themselves, so its reference can only
// be checked once the whole document was read: one that names no group becomes 0.
void checkWebServerGroup(Configuration& config);

}  // namespace telmara
