#include "input/InputFixture.h"

#include "input/InputModuleManager.h"

#include <gtest/gtest.h>

namespace
{

using Tarn::Corvale::Input::CorvaleInputModule;
using Tarn::Corvale::Input::InputModuleManager;

class InputModuleManagerTest : public InputTesting::InputFixture
{
protected:
    // A second gaze module on the event system's object and a manager over both, the second one
    // being the default; the manager's created step runs when the object is activated.
    InputModuleManagerTest()
    {
        eventObject->SetActive(false);
        other = &eventObject->AddComponent<CorvaleInputModule>();
        manager = &eventObject->AddComponent<InputModuleManager>();
        manager->InputModules() = {module, other};
        manager->SetDefaultInputModule(other);
        eventObject->SetActive(true);
    }

    CorvaleInputModule* other = nullptr;
    InputModuleManager* manager = nullptr;
};

TEST_F(InputModuleManagerTest, StartsOnTheDefaultAndHandsTheFocusOver)
{
    EXPECT_EQ(manager->Current(), other);
    EXPECT_FALSE(module->Enabled());
    EXPECT_TRUE(other->Enabled());
    Step();
    EXPECT_EQ(events->CurrentInputModule(), other);

    manager->Focus(0);
    EXPECT_EQ(manager->Current(), module);
    EXPECT_TRUE(module->Enabled());
    EXPECT_FALSE(other->Enabled());
    Step();
    EXPECT_EQ(events->CurrentInputModule(), module);
}

// The index comes from authored story data: one outside the list, or naming a missing module, is
// logged and leaves the focus where it was.
TEST_F(InputModuleManagerTest, AnIndexOutsideTheModulesChangesNothing)
{
    manager->InputModules().push_back(nullptr);
    struct Case
    {
        int id;
        const char* error;
    };
    const Case cases[] = {{-1, "[Tarn.Corvale.Input.InputModuleManager]: No input module at index -1; there are 3."},
                          {3, "[Tarn.Corvale.Input.InputModuleManager]: No input module at index 3; there are 3."},
                          {2, "[Tarn.Corvale.Input.InputModuleManager]: Cannot focus an input module that is not "
                              "present."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        log.Clear();
        manager->Focus(c.id);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], c.error);
        EXPECT_EQ(log.Lines()[0].Context, manager);
        EXPECT_EQ(manager->Current(), other);
        EXPECT_TRUE(other->Enabled());
        EXPECT_FALSE(module->Enabled());
    }
}

} // namespace
