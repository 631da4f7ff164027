// Fuzz entry for the modem's web pages as the configuration transfer reads them: the download
// and upload answers, through a scripted exchange. NUL bytes split the input into answers; the
// user enters a password twice and then cancels, so the prompt loop and both endings are
// reached.

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "link/LinkError.h"
#include "link/LinkHost.h"
#include "link/ModemSession.h"
#include "link/testing/VirtualClock.h"
#include "webbridge/WebTransferClient.h"

namespace {

using namespace telmara;

class TwoTriesHost : public LinkHost {
public:
    void SetLabelMessage(const QString&, bool) override {}
    void ReportProgress(qint64, qint64) override {}
    std::optional<QString> EnterPwd(const QString&) override
    {
        if (++prompts > 2) return std::nullopt;
        return QStringLiteral("pass word");
    }
    void showError(const QString&) override {}
    void showMessage(const QString&) override {}
    void closeDialog() override {}

    int prompts = 0;
};

template <typename Transfer>
void run(const QList<QByteArray>& answers, const QString& fileName, Transfer transfer)
{
    qsizetype next = 0;
    const ProxyExchange exchange = [&](const QStringList&, const QByteArray&) {
        return next < answers.size() ? answers[next++] : QByteArray();
    };
    VirtualClock clock;
    TwoTriesHost host;
    ModemSession session(host, clock);
    try {
        transfer(session, fileName, exchange, QStringLiteral("container"));
    } catch (const LinkError&) {
        // A refusal or a broken container is an expected outcome.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("settings.dat"));
    {
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) file.write("settings");
    }
    const QList<QByteArray> answers =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
    run(answers, fileName, tryDownloadWithWebIface);
    run(answers, fileName, tryUploadWithWebIface);
    return 0;
}
