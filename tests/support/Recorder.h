#pragma once
// A component that records each of its lifecycle steps in a CallLog as "<object name>.<step>", and
// runs an optional action in a step so tests can change the world from inside the frame.

#include "support/CallLog.h"

#include "platform/world/Component.h"

#include <functional>
#include <map>
#include <string>

namespace Testing
{

class Recorder : public Engine::Component
{
    TARN_OBJECT(Recorder, Engine::Component, "Testing.Recorder")

public:
    // Where every recorder writes; set by the test before adding recorders.
    static inline CallLog* Calls = nullptr;

    // Runs inside the named step ("OnUpdate", ...) after it is recorded.
    void When(const std::string& step, std::function<void(Recorder&)> action) { actions_[step] = std::move(action); }

protected:
    void OnCreate() override { Record("OnCreate"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnFirstFrame() override { Record("OnFirstFrame"); }
    void OnUpdate() override { Record("OnUpdate"); }
    void OnLateUpdate() override { Record("OnLateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const std::string& step);

    std::map<std::string, std::function<void(Recorder&)>> actions_;
};

} // namespace Testing
