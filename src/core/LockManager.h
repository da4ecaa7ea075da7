#pragma once
// LockManager<T>: a lock that any number of holders share. Each holder is a token (an engine object)
// that may push several times and needs one pop per push. The lock starts when the first push lands on
// an empty lock and is released when the last holder pops. One subclass per kind of lock, passing itself
// as T, receives the two notifications:
//
//   class InputLock : public LockManager<InputLock>
//   {
//   protected:
//       void OnLockStarted(const LockStartedArguments& e) override { ... }
//       void OnLockReleased(const LockReleasedArguments& e) override { ... }
//   };
//
// Tokens are held by handle: a token destroyed while it holds the lock keeps holding it until it pops.
// The holders are updated before a notification is raised, so a notification may push or pop again.

#include "core/NotifyManager.h"
#include "core/ReferenceCount.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"

#include <unordered_map>

namespace Tarn::Core
{

struct LockStartedArguments
{
    /// The token whose push started the lock.
    Engine::Ref<Engine::Object> Token;
};

struct LockReleasedArguments
{
    /// The token whose pop released the lock.
    Engine::Ref<Engine::Object> Token;
};

template <class T> class LockManager
{
public:
    virtual ~LockManager() = default;

    /// True while at least one token holds the lock.
    bool IsLocked() const noexcept { return !locks_.empty(); }

    /// Adds one hold for `token`; raises OnLockStarted when this makes it the only holder with one hold.
    /// An unset token throws ArgumentNullException for "token".
    void PushLock(const Engine::Ref<Engine::Object>& token)
    {
        if (!token.IsSet())
            throw Engine::ArgumentNullException("token", "Must Not be an null value!");
        locks_[token].Increment();
        if (locks_.size() == 1 && locks_.begin()->second.Count() == 1)
            OnLockStarted(LockStartedArguments{token});
    }

    /// Removes one hold of `token`; raises OnLockReleased when no holder remains. A token without a hold
    /// changes nothing and logs an error. An unset token throws ArgumentNullException for "token".
    void PopLock(const Engine::Ref<Engine::Object>& token)
    {
        if (!token.IsSet())
            throw Engine::ArgumentNullException("token", "Must not be an null value!");
        const auto found = locks_.find(token);
        if (found == locks_.end())
        {
            Log().Error(token.Get(), "'{0}' attempted to pop the input lock without pushing first!", token);
            return;
        }
        if (found->second.Decrement())
            locks_.erase(found);
        if (locks_.empty())
            OnLockReleased(LockReleasedArguments{token});
    }

protected:
    /// Raised inside the PushLock that started the lock.
    virtual void OnLockStarted(const LockStartedArguments& arguments) = 0;
    /// Raised inside the PopLock that released the lock.
    virtual void OnLockReleased(const LockReleasedArguments& arguments) = 0;

private:
    static const Notify& Log()
    {
        static const Notify log = NotifyManager::GetInstance("Core");
        return log;
    }

    std::unordered_map<Engine::Ref<Engine::Object>, ReferenceCount> locks_;
};

} // namespace Tarn::Core
