// The GUI: one pass over 2,000 controls (expected well under 1 ms, with no heap allocation once warm),
// placed at rectangles or by automatic layout, outside windows and in ten windows.

#include "support/AllocationCounter.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/gui/GuiSystem.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

using namespace Engine;

// Must divide evenly by WindowCount, and each window's share by 4, because LayoutControls places
// four controls a row: 2000 / 10 = 200 controls, or 50 rows. With a share of 202, the last row
// would take two controls of the next window, or run past the captions in the last one.
constexpr int ControlCount = 2000;
constexpr int WindowCount = 10;

// Labels made once, so the benchmark measures the GUI and not the texts.
const std::vector<std::string>& Captions()
{
    // Filled on the first call, which comes in the warm-up frames, so these strings stay out of
    // the allocation count.
    static const std::vector<std::string> captions = []
    {
        std::vector<std::string> made;
        for (int i = 0; i < ControlCount; ++i)
            made.push_back("Control number " + std::to_string(i));
        return made;
    }();
    return captions;
}

// A quarter each of labels, buttons, toggles and boxes, at rectangles.
void AbsoluteControls(int first, int count, std::vector<bool>& toggles)
{
    const auto& captions = Captions();
    for (int i = first; i < first + count; ++i)
    {
        // Twenty columns 90 apart, rows 10 apart: control 1999 is in column 19, row 99, at (1710,
        // 990). The row division must stay in integers, or each control would sit a little lower
        // than its left neighbour.
        const Rect rect(static_cast<float>(i % 20) * 90.0f, static_cast<float>(i / 20) * 10.0f, 85.0f, 9.0f);
        switch (i % 4)
        {
        case 0:
            Gui::Label(rect, captions[static_cast<std::size_t>(i)]);
            break;
        case 1:
            benchmark::DoNotOptimize(Gui::Button(rect, captions[static_cast<std::size_t>(i)]));
            break;
        case 2:
            toggles[static_cast<std::size_t>(i)] =
                Gui::Toggle(rect, toggles[static_cast<std::size_t>(i)], captions[static_cast<std::size_t>(i)]);
            break;
        default:
            Gui::Box(rect, captions[static_cast<std::size_t>(i)]);
            break;
        }
    }
}

// The kind follows from the place in the row, which gives the same mix as i % 4 does for
// rectangles. Count must be a multiple of 4, since row + 3 is read without a check.
void LayoutControls(int first, int count, std::vector<bool>& toggles)
{
    const auto& captions = Captions();
    for (int row = first; row < first + count; row += 4)
    {
        GuiLayout::BeginHorizontal();
        GuiLayout::Label(captions[static_cast<std::size_t>(row)]);
        benchmark::DoNotOptimize(GuiLayout::Button(captions[static_cast<std::size_t>(row + 1)]));
        toggles[static_cast<std::size_t>(row + 2)] =
            GuiLayout::Toggle(toggles[static_cast<std::size_t>(row + 2)], captions[static_cast<std::size_t>(row + 2)]);
        GuiLayout::Box(captions[static_cast<std::size_t>(row + 3)], {GuiLayout::Width(120)});
        GuiLayout::EndHorizontal();
    }
}

struct Stage
{
    explicit Stage(bool layout, bool windows) : gui(GuiSystem::Of(world)), toggles(ControlCount)
    {
        // The handler holds this, so a Stage must stay where it was built. The two flags are
        // copied because they are constructor parameters, gone by the time a pass runs.
        gui.AddHandler(nullptr,
                       [this, layout, windows]
                       {
                           auto draw = layout ? LayoutControls : AbsoluteControls;
                           if (!windows)
                               return draw(0, ControlCount, toggles);
                           constexpr int perWindow = ControlCount / WindowCount;
                           // Window w draws controls w * 200 to w * 200 + 199, so the ten together
                           // draw the same 2,000 as the plain case. Each is shifted by (40, 30)
                           // from the one before, so they overlap.
                           for (int w = 0; w < WindowCount; ++w)
                               Gui::Window(
                                   w,
                                   Rect(static_cast<float>(w) * 40.0f, static_cast<float>(w) * 30.0f, 1800.0f, 900.0f),
                                   [&](int id) { draw(id * perWindow, perWindow, toggles); }, "Window");
                       });
        repaint.type = EventType::Repaint;
        layoutEvent.type = EventType::Layout;
    }

    void Frame()
    {
        // Layout comes first so that the repaint has places for the automatic controls.
        gui.RunPass(layoutEvent);
        gui.RunPass(repaint);
    }

    // Must be declared before gui, which is obtained from it while the members are initialised in
    // this order.
    World world;
    GuiSystem& gui;
    // One state per control, though only a quarter are toggles, so the control number is the
    // index.
    std::vector<bool> toggles;
    GuiEvent repaint;
    GuiEvent layoutEvent;
};

// One repaint pass (absolute controls need no layout pass); argument 1 puts them in ten windows.
void RepaintPass(benchmark::State& state)
{
    Stage stage(false, state.range(0) != 0);
    for (int i = 0; i < 3; ++i)
        stage.Frame();
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
        stage.gui.RunPass(stage.repaint);
    // Averaged over the iterations: one stray allocation in 1,000 passes shows as 0.001.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["commands"] = static_cast<double>(stage.gui.DrawList().Commands().size());
}
BENCHMARK(RepaintPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The layout pass and the repaint pass of a frame of automatically placed controls.
void LayoutAndRepaintPasses(benchmark::State& state)
{
    Stage stage(true, state.range(0) != 0);
    for (int i = 0; i < 3; ++i)
        stage.Frame();
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
        stage.Frame();
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(LayoutAndRepaintPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
