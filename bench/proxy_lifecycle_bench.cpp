// Starting and stopping the local web server against the least any such server must do: take
// a loopback port in a new thread and let both go. The program starts the server before its
// window and stops it when it closes, so whatever stopping waits for is added to every exit.
// Prints both medians and their ratio with its target; exits with 1 when the target is missed.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "webbridge/HttpProxyServer.h"

using namespace telmara;
using namespace telmara::bench;

namespace {

constexpr double kTargetRatio = 5.0;
constexpr int kRounds = 200;

// Microseconds of each of `kRounds` runs of `once`.
template <typename Run>
std::vector<double> measure(Run once)
{
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!once()) return {};
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
    }
    return times;
}

}  // namespace

int main()
{
    const std::vector<double> baseline = measure([] {
        bool listening = false;
        std::unique_ptr<QThread> thread(QThread::create([&listening] {
            QTcpServer socket;
            listening = socket.listen(QHostAddress::LocalHost, 0);
        }));
        thread->start();
        thread->wait();
        return listening;
    });
    const std::vector<double> server = measure([] {
        HttpProxyServer proxy([](const QStringList&, const QByteArray&) { return QByteArray(); },
                              0);
        if (!proxy.start()) return false;
        proxy.stop();
        return true;
    });
    if (baseline.empty() || server.empty()) {
        std::fprintf(stderr, "proxy_lifecycle_bench: no loopback port could be taken\n");
        return 2;
    }
    const double ratio = median(server) / median(baseline);
    std::printf("server start+stop: %.1f us, loopback port in a thread: %.1f us (medians)\n",
                median(server), median(baseline));
    std::printf("ratio server/baseline: %.2f (target < %.1f)\n", ratio, kTargetRatio);
    return ratio < kTargetRatio ? 0 : 1;
}
