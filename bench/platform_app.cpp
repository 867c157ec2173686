// Start-up of the test program with several document windows (tests/platform/ui): the
// application object, its template, the main frame with its menu and keys, until the main
// window's first paint has happened.
#include "platform/ui/UiApplication.h"
#include "tests/platform/ui/MdiTestProgram.cpp" // the program's maps and run-time classes

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void EnsureUi()
{
    static int argc = 1;
    static char name[] = "bench_platform_app";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static auto* app = new dv::UiApplication(argc, argv, dv::UiApplication::Services::Headless);
    (void)app;
}

// Notes the first paint of a top-level window (the program shows only its main window).
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            painted = true;
        return QObject::eventFilter(watched, e);
    }
};

void BM_StartToFirstPaint(benchmark::State& state)
{
    EnsureUi();
    for (auto _ : state) {
        FirstPaint watch;
        QCoreApplication::instance()->installEventFilter(&watch);
        auto app = std::make_unique<mdi::CTestApp>();
        if (!app->InitInstance()) {
            state.SkipWithError("InitInstance failed");
            break;
        }
        // The paint may happen inside InitInstance (UpdateWindow) or with the next events.
        for (int round = 0; round < 1000 && !watch.painted; ++round) QCoreApplication::processEvents();
        if (!watch.painted) state.SkipWithError("the main window was never painted");
        state.PauseTiming();
        QCoreApplication::instance()->removeEventFilter(&watch);
        app->m_pMainWnd->DestroyWindow();
        app.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
