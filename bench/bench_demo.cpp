// One frame of the demonstration (Update + Render) on the software device in
// a 640x480 window of SDL's dummy video driver.
#include "app/d3d_exception.h"
#include "bench_registry.h"
#include "demo/example.h"
#include "platform/window/window_testing.h"

namespace {

void DemoFrame(benchmark::State& state) {
    wintest::ScriptMessageBoxAnswers({IDNO});  // windowed
    static Example* example = nullptr;  // lives for the run: the application object is never deleted
    try {
        if (!example) {
            auto* made = new Example;
            made->Create(nullptr);
            example = made;
        }
        for (auto _ : state) {
            example->Update();
            example->Render();
        }
    } catch (const D3DException&) {
        Succeeded(state, E_FAIL, "demo frame");
    }
}

}  // namespace

// The frame has one size; 64 stands for it in the smoke run's filter.
static const bool demoFrameRegistered = [] {
    benchmark::RegisterBenchmark("demo_frame/ours", DemoFrame)->Arg(kSmokeSize)->Arg(640)->Unit(benchmark::kMillisecond);
    return true;
}();
