// The base services: settings from a profile, a second thread whose
// conditions reach a handler of its parent thread and are turned into text by
// a message facility, and a child process started and awaited.
#include <tessera/tessera.h>

#include <string>
#include <vector>

#include "demo.h"

namespace {

constexpr unsigned short demoFacility = 1;
constexpr unsigned long workerClass = 0x0002;

// Formats every condition it is given through the demo's facility. It runs on
// the thread that raised the condition, so the lines are kept under a mutex.
class ConditionLog : public bEventListener {
public:
    long Handle(bCondition* condition) {
        char text[256];
        bFacility* facility = AppPointer()->GetFacility(demoFacility);
        if (facility == nullptr || !facility->FormatConditionString(condition, text, sizeof text))
            return 0;
        guard.Request(-1);
        lines.push_back(text);
        guard.Release();
        return 1;
    }

    std::vector<std::string> Lines() {
        guard.Request(-1);
        std::vector<std::string> copy = lines;
        guard.Release();
        return copy;
    }

private:
    bMutexSemaphore guard;
    std::vector<std::string> lines;
};

// Raises the conditions; it has no handler of its own, so they go to the
// handlers of its parent thread.
class Worker : public bThread {
public:
    Worker(const bString& greeting, long count) : greeting(greeting), count(count) {}

    long Run() override {
        for (long i = 1; i <= count; ++i)
            *NewCondition(static_cast<unsigned short>(i), workerClass, 1)
                << static_cast<const char*>(greeting) << i << count << Name() << condDispatch;
        *NewCondition(0, workerClass, 2) << count << Parent()->Name() << condDispatch;
        return count;
    }

private:
    bString greeting;
    long count;
};

// The demo's settings, written with their defaults on the first run.
void ReadSettings(bProfile& profile, bString& greeting, long& count) {
    if (profile.GetKeyValue("Worker", "Conditions", -1L) < 0) {
        profile.SetKeyValue("Worker", "Conditions", 3L);
        profile.SetKeyValue("Worker", "Greeting", "Hello from the worker");
    }
    count = profile.GetKeyValue("Worker", "Conditions", 3L);
    greeting = profile.GetKeyValue("Worker", "Greeting");
}

void ShowCountry(std::FILE* out) {
    bCountry* country = AppPointer()->Country();
    Report(out,
           "Country %d (%s), code page %u: date separator '%c', decimal '%c', currency \"%s\"\n",
           country->Country(), static_cast<const char*>(country->GetCountryName()),
           country->CodePage(), country->DateSeparator(), country->DecimalSeparator(),
           static_cast<const char*>(country->CurrencySymbol()));
}

int RunWorker(std::FILE* out, const bString& greeting, long count) {
    bRegisterThread primary(0);
    ConditionLog log;
    primary.AddConditionHandler(workerClass, &log, static_cast<bConditionFn>(&ConditionLog::Handle),
                                0);
    Worker worker(greeting, count);
    if (worker.Init("worker", nullptr, bNoResources, 64 * 1024, &primary) != 0 ||
        worker.Wait() != 0) {
        Report(out, "the worker thread could not be run\n");
        return 1;
    }
    Report(out, "Worker thread ended with %d; its conditions, handled by thread \"%s\":\n",
           worker.Result(), primary.Name());
    for (const std::string& line : log.Lines()) Report(out, "  %s\n", line.c_str());
    return 0;
}

int RunChild(std::FILE* out, const char* program) {
    const char* args[] = {"--child", "7", nullptr};
    bProcess child(program, args, nullptr);
    if (child.ProcessId() == 0) {
        Report(out, "the child process could not be started\n");
        return 1;
    }
    std::fflush(stdout);
    const unsigned long id = child.ProcessId();
    unsigned long code = child.Wait();
    Report(out, "Child process %lu ended with %lu\n", id, code);
    return code == 7 ? 0 : 1;
}

}  // namespace

int ShowServices(const std::string& outDir, const std::string& dataDir, const char* program) {
    const std::string path = outDir + "/services.txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "demo: cannot write %s\n", path.c_str());
        return 1;
    }
    bProfile profile((outDir + "/demo.ini").c_str());
    bString greeting;
    long count = 0;
    ReadSettings(profile, greeting, count);
    Report(out, "Settings from %s/demo.ini: %ld conditions, greeting \"%s\"\n", outDir.c_str(),
           count, static_cast<const char*>(greeting));
    ShowCountry(out);

    bFacility facility(demoFacility, "DEMO", (dataDir + "/demo.msg").c_str());
    AppPointer()->AddFacility(&facility);
    int rc = RunWorker(out, greeting, count);
    if (rc == 0) rc = RunChild(out, program);
    std::fclose(out);
    return rc;
}
