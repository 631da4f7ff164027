#pragma once
// Errors of the configuration model. UserError carries a message shown to the user as it
// stands (a refused name, a refused delete); ModelError reports damaged model state.

#include <QString>
#include <stdexcept>

namespace telmara {

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

class ModelError : public UserError {
public:
    using UserError::UserError;
};

}  // namespace telmara
