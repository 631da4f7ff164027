#pragma once
// The commands of the main window's three tool strips, in strip order, with their names,
// hints and images. The context menu of the tree is built from the tree strip.

#include <span>

namespace telmara {

enum class CommandId {
    ReadFromModem,
    WriteToModem,
    Save,
    Open,
    Logs,
    UpdateFw,
    Info,
    AddCommChannel,
    DevAdd,
    ValGrAdd,
    ValAdd,
    AddSchedulerTask,
    CmdAdd,
    VarGroupAdd,
    VarAdd,
    AddTextVar,
    Del,
    Clone,
    Import,
    ImportFromMib,
    Help,
};

enum class Strip { FileAndModem, Tree, Help };

struct CommandSpec {
    CommandId id;
    Strip strip;
    const char* name;  // the button's object name
    const char* hint;
    int image;
    bool separatorBefore;
    bool enabledAtStart;
    bool neverShown;  // placeholders kept for their place in the strip
};

std::span<const CommandSpec> mainCommands();
const CommandSpec& commandSpec(CommandId id);

}  // namespace telmara
