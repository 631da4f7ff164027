/*
 * Holds the fixed table of main-window commands and finds entries by id. Each entry names the
 * command's strip, its button's object name, its hint, an image number, whether a separator
 * precedes it, whether it starts enabled and whether it is never shown. mainCommands hands out the
 * whole table as a span for building the strips and the tree menu. commandSpec finds one entry by
 * a linear scan.
 */
#include "MainCommands.h"

#include <array>
#include <stdexcept>

namespace telmara {
namespace {

using C = CommandId;
using S = Strip;

// The order here is the order of the buttons within each strip and of the tree's context menu. The
// number is the image passed to treeImage, and the three booleans are separatorBefore,
// enabledAtStart and neverShown.
constexpr std::array kCommands{
    CommandSpec{C::ReadFromModem, S::FileAndModem, "btnReadFromModem", "Read from modem", 19,
                false, false, false},
    CommandSpec{C::WriteToModem, S::FileAndModem, "btnWriteToModem",
                "Write to modem and reboot modem", 20, false, false, false},
    CommandSpec{C::Save, S::FileAndModem, "btnSave", "Save to file", 11, false, true, false},
    CommandSpec{C::Open, S::FileAndModem, "btnOpen", "Open file", 10, false, true, false},
    CommandSpec{C::Logs, S::FileAndModem, "btnLogs", "Read last modem logs", 35, false, false,
                true},
    CommandSpec{C::UpdateFw, S::FileAndModem, "btnUpdateFw", "Update modem firmware", 25, false,
                false, true},
    CommandSpec{C::Info, S::FileAndModem, "btnInfo", "Current device status", 42, false, true,
                false},
    CommandSpec{C::AddCommChannel, S::Tree, "btnAddCommChannel", "Add channel", 41, false, true,
                false},
    CommandSpec{C::DevAdd, S::Tree, "btnDevAdd", "Add device", 17, true, true, false},
    CommandSpec{C::ValGrAdd, S::Tree, "btnValGrAdd", "Add values group", 24, true, true, false},
    CommandSpec{C::ValAdd, S::Tree, "btnValAdd", "Add value", 22, true, true, false},
    CommandSpec{C::AddSchedulerTask, S::Tree, "btnAddSchedulerTask", "Add task", 23, true, true,
                false},
    CommandSpec{C::CmdAdd, S::Tree, "btnCmdAdd", "Add command", 21, true, true, false},
    CommandSpec{C::VarGroupAdd, S::Tree, "btnVarGroupAdd", "Add variables group", 30, true, true,
                false},
    CommandSpec{C::VarAdd, S::Tree, "btnVarAdd", "Add numeric variable", 31, false, true, false},
    CommandSpec{C::AddTextVar, S::Tree, "btnAddTextVar", "", 31, false, false, true},
    CommandSpec{C::Del, S::Tree, "btnDel", "Delete element", 33, true, true, false},
    CommandSpec{C::Clone, S::Tree, "btnClone", "Clone", 34, true, true, false},
    CommandSpec{C::Import, S::Tree, "btnImport", "Import devices from file", 40, true, true,
                false},
    CommandSpec{C::ImportFromMib, S::Tree, "btnImportFromMib", "Import tags from MIB file ", 45,
                false, true, false},
    CommandSpec{C::Help, S::Help, "btnHelp", "Manual", 44, false, true, false},
};

}  // namespace

std::span<const CommandSpec> mainCommands()
{
    return kCommands;
}

const CommandSpec& commandSpec(CommandId id)
{
    // A linear search over the 21 entries; each id appears once, so the first match is the only
    // one.
    for (const CommandSpec& command : kCommands)
        if (command.id == id)
            return command;
    // An id with no entry is a programming error, reported by throwing rather than by returning a
    // reference to nothing.
    throw std::logic_error("unknown command");
}

}  // namespace telmara
