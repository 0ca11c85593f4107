// How long a cancelled transfer takes to end when the server has stopped answering: the time from the
// cancel request (the window thread setting the flag) to the engine's return. The server is
// tests/servers/ftpd.py --stall on loopback.
#include "inet/transfer/FtpConnection.h"

#include "support/FtpPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace
{

void BM_CancelStalledDownload(benchmark::State& state)
{
    nw::testsupport::FtpPeer peer({ "--stall" });
    if (!peer.Running()) {
        state.SkipWithError("the FTP test server did not start");
        return;
    }
    peer.PutFile("s.bin", "data");
    nw::testsupport::TempFolder local;
    nw::inet::FtpEndpoint e;
    e.host = "127.0.0.1";
    e.port = static_cast<std::uint16_t>(peer.Port());
    e.passive = true;
    nw::inet::FtpConnection connection(e);
    for (auto _ : state) {
        nw::inet::TransferMonitor monitor;
        std::chrono::steady_clock::time_point cancelledAt;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancelledAt = std::chrono::steady_clock::now();
            monitor.abort = true;
        });
        const auto result = connection.Download("/s.bin", local.Path() / "s.bin", true, monitor);
        const auto endedAt = std::chrono::steady_clock::now();
        canceller.join();
        if (result.error != nw::inet::FtpError::Cancelled)
            state.SkipWithError("the transfer was not cancelled");
        state.SetIterationTime(std::chrono::duration<double>(endedAt - cancelledAt).count());
    }
}
BENCHMARK(BM_CancelStalledDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
