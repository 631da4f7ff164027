#pragma once
// A failure while talking to the modem, carrying the message shown to the user.

#include "model/ModelError.h"

namespace telmara {

class LinkError : public UserError {
public:
    using UserError::UserError;
};

}  // namespace telmara
