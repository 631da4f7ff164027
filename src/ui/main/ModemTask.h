#pragma once
// One modem task the window started: its progress dialog, the temporary file it reads into or
// writes from, and the communicator. The communicator goes first (it waits for its worker),
// then the dialog, then the file.

#include <functional>
#include <memory>
#include <optional>

#include "link/Communicator.h"
#include "settings/TempFile.h"
#include "ui/link/ProgressDialogHost.h"
#include "ui/link/TfrmConnectionProgress.h"

namespace telmara {

struct ModemTask {
    std::optional<TempFile> file;
    std::unique_ptr<ProgressDialogHost> host;
    std::unique_ptr<Communicator> communicator;
    std::function<void(Communicator&)> onResult;  // the window's handling of the outcome
};

}  // namespace telmara
