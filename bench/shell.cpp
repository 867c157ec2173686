// The program's start: from launching the built program under Qt's offscreen platform to its
// main window's first paint, process start, libraries and the application's start-up included.
// The program is asked (DRAVOLINE_REPORT_FIRST_PAINT) to say "painted" on standard output once
// the main window has been painted, and then to end; its ending is not timed.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Settings and sockets of the runs live in a folder of their own, never the user's.
std::string RunFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_shell-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        return std::string(mkdtemp(name.data()) ? name.data() : "/tmp");
    }();
    return folder;
}

std::vector<std::string> Environment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        for (const char* drop : {"QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=",
                                 "DRAVOLINE_REPORT_FIRST_PAINT="})
            if (entry.rfind(drop, 0) == 0) goto skip;
        env.push_back(entry);
    skip:;
    }
    const std::string folder = RunFolder();
    std::filesystem::create_directories(folder + "/config");
    std::filesystem::create_directories(folder + "/data");
    std::filesystem::create_directories(folder + "/run");
    std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_DATA_HOME=" + folder + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + folder + "/run");
    env.push_back("DRAVOLINE_REPORT_FIRST_PAINT=1");
    return env;
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    const std::vector<std::string> envText = Environment();
    std::vector<char*> env;
    for (const std::string& e : envText) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char program[] = DRAVOLINE_PROGRAM;
    char* argv[] = {program, nullptr};

    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string said;
        char buffer[256];
        ssize_t n = 0;
        while (spawned == 0 && said.find("painted\n") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
            said.append(buffer, static_cast<size_t>(n));
        state.PauseTiming();
        close(out[0]);
        int status = 0;
        if (spawned == 0) waitpid(pid, &status, 0);
        if (spawned != 0 || said.find("painted\n") == std::string::npos) {
            state.SkipWithError("the program did not paint its main window");
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
