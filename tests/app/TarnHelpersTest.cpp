/*
 * Checks three small helpers: array access that tolerates bad indices and null arrays, a slot that
 * holds one running routine at a time, and random numbers drawn from the engine's source. The
 * routine test counts frames on a component, so a routine that was not stopped would show up as a
 * count that is too high.
 */
#include "support/SceneFixture.h"

#include "app/CorvaleRandom.h"
#include "app/TarnArray.h"
#include "app/TarnRoutine.h"
#include "platform/math/Random.h"
#include "platform/world/Reflect.h"
#include "platform/world/Routine.h"

#include <gtest/gtest.h>

namespace
{

using Tarn::Corvale::TarnArray;
using Tarn::Corvale::TarnRoutine;

TEST(TarnArrayTest, IndicesOutsideTheArrayGiveTheDefault)
{
    const std::vector<int> three{7, 8, 9};
    const std::vector<int> empty;
    struct Case
    {
        const std::vector<int>* array;
        int index;
        bool has;
        int value;
    };
    // For three elements, 2 is the last valid index, and 3 and -1 lie just outside. Outside the
    // array the result is int's default, 0.
    const Case cases[] = {
        {&three, 0, true, 7},  {&three, 2, true, 9},  {&three, -1, false, 0},
        {&three, 3, false, 0}, {&empty, 0, false, 0}, {nullptr, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "length " << TarnArray::SafeLength(c.array) << ", index " << c.index);
        EXPECT_EQ(TarnArray::Has(c.array, c.index), c.has);
        EXPECT_EQ(TarnArray::SafeGet(c.array, c.index), c.value);
    }
    EXPECT_TRUE(TarnArray::HasAny(&three));
    EXPECT_FALSE(TarnArray::HasAny(&empty));
    // nullptr alone does not tell the compiler the element type, so it is given explicitly.
    EXPECT_FALSE(TarnArray::HasAny<int>(nullptr));
    EXPECT_EQ(TarnArray::SafeLength<int>(nullptr), 0);
}

class Counter : public Engine::Component
{
    TARN_OBJECT(Counter, Engine::Component, "Testing.App.Counter")

public:
    Engine::RoutineHandle slot;
    int first = 0;
    int second = 0;

    static Engine::Routine Count(int* counter)
    {
        while (true)
        {
            // Counting comes before the wait, so a routine adds 1 as soon as it is started.
            ++*counter;
            co_await Engine::NextFrame();
        }
    }
};
TARN_DEFINE_TYPE(Counter) {}

class TarnRoutineTest : public Testing::SceneFixture
{
};

TEST_F(TarnRoutineTest, ReplacingKeepsOnlyTheNewRoutineAndHaltClearsTheSlot)
{
    auto& counter = Create().AddComponent<Counter>();
    TarnRoutine::ReplaceRoutine(counter, counter.slot, Counter::Count(&counter.first));
    Engine::RoutineHandle& stored = TarnRoutine::ReplaceRoutine(counter, counter.slot, Counter::Count(&counter.second));
    EXPECT_EQ(&stored, &counter.slot);
    // Each routine counted 1 when started. The second adds one in each of three frames and reaches
    // 4, while the first was replaced before any frame ran.
    Step(3);
    EXPECT_EQ(counter.first, 1) << "the first routine ran its first step only";
    EXPECT_EQ(counter.second, 4);

    TarnRoutine::HaltRoutine(counter, counter.slot);
    EXPECT_FALSE(counter.slot.IsSet());
    Step(2);
    EXPECT_EQ(counter.second, 4);
    // Halting a slot that is already clear is allowed.
    TarnRoutine::HaltRoutine(counter, counter.slot);
}

TEST(CorvaleRandomTest, DrawsFromTheEngineSource)
{
    Engine::Random::ScriptValues({0.25f, 1.0f});
    // The values can be compared exactly because they pass through unscaled, including the upper
    // end 1.0.
    EXPECT_EQ(Tarn::Corvale::CorvaleRandom::Random(), 0.25f);
    EXPECT_EQ(Tarn::Corvale::CorvaleRandom::Random(), 1.0f);
}

} // namespace
