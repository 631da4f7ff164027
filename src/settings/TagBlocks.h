#pragma once
// The blocks that hold tags: one per communication channel with its devices, values and
// commands, the variables block and the system-tags block. Each write function writes the
// whole "Block" element including "BlockType"; each read function is called after the
// "Block" element was opened and its "BlockType" read, and leaves the element open.

#include "SettingsContext.h"

namespace telmara {

class TreeNode;

// Throws UserError "Error saving settings <reason>" when the channel cannot be saved (no
// such port on the model; a Modbus master on a TCP port without host; a protocol the port
// does not carry).
void writeChannelBlock(WriteContext& ctx, TreeNode& channel);
void writeVariablesBlock(WriteContext& ctx);
void writeSystemTagsBlock(WriteContext& ctx);

// Checks a channel the way the writer does; returns the reason it cannot be saved, or empty.
QString channelSaveProblem(const Configuration& config, const TreeNode& channel);

void readChannelBlock(ReadContext& ctx);
void readVariablesBlock(ReadContext& ctx);
void readSystemTagsBlock(ReadContext& ctx);

}  // namespace telmara
