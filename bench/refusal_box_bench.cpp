// A scan file whose header holds one number of megabytes (a file that is
// not what its name claims), refused by the scan reader, and the load's
// refusal box composed and shown (to the scripted back end, which records
// it). The box shows the value cut to a line, so its text and the time to
// make it do not grow with the value; the counter says how many characters
// the box holds.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "data/load_steps.h"
#include "data/scan_file.h"
#include "platform/headless/headless.h"

namespace {

void BM_RefusalBoxOfAHugeValue(benchmark::State& state) {
    platform::headless::Session session;
    const std::string path = session.programFolder() + "/huge.ra1";
    {
        const std::string number = "1" + std::string(static_cast<std::size_t>(state.range(0)), '0');
        std::ofstream(path) << "scan\nR 1 20 " << number << " 1000 1e7 280 1\n 6.0 0.5 0\n";
    }
    for (auto _ : state) {
        session.clearTranscript();
        ScanHeader header;
        int n = 0;
        float *radius = nullptr, *signal = nullptr;
        if (ReadScanFile(path.c_str(), &header, &n, &radius, &signal, nullptr, nullptr, 0) != 0) {
            state.SkipWithError("the file was read");
            break;
        }
        ShowUnreadableFile(path);
    }
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    state.counters["box characters"] =
        boxes.empty() ? 0.0 : static_cast<double>(boxes.back().text.size());
}
BENCHMARK(BM_RefusalBoxOfAHugeValue)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
