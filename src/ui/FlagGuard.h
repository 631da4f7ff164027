#pragma once
// Raises a Boolean flag for a scope and puts back its previous value on every path, so the
// flags that silence handlers (loading, groups being redistributed, a panel filling itself)
// can nest.

namespace telmara {

class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = previous_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace telmara
