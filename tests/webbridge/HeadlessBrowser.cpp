/*
 * Runs a headless Chromium on a private temporary profile and returns either a screenshot or the
 * parsed DOM of one page. The constructor looks up the executable once; screenshot and dumpDom
 * each pass their own flag and the address to run, which adds fixed flags, waits, and checks the
 * result. Failures return empty values, and the reason is kept in error_.
 */
#include "HeadlessBrowser.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace telmara::test {

namespace {

// Each browser run may take up to 90 seconds before it is killed.
constexpr int kBrowserTimeoutMs = 90000;

}  // namespace

HeadlessBrowser::HeadlessBrowser()
{
    // The first name found on PATH wins; if neither is found, program_ stays empty and every run
    // fails.
    for (const char* name : {"chromium", "chromium-browser"}) {
        program_ = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program_.isEmpty()) break;
    }
}

bool HeadlessBrowser::run(const QStringList& arguments, QByteArray* output)
{
    if (program_.isEmpty() || !profile_.isValid()) {
        error_ = QStringLiteral("Chromium is not installed (scripts/setup.sh installs it)");
        return false;
    }
    // Everything the browser keeps, its temporary files too, goes into the private profile
    // folder, removed afterwards.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"})
        environment.insert(QString::fromLatin1(name), profile_.path());
    QProcess browser;
    browser.setProcessEnvironment(environment);
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    // The sandbox needs user namespaces that containers and root runs lack; the only page
    // loaded is our own, on loopback.
    browser.start(program_, QStringList{QStringLiteral("--headless"),
                                        QStringLiteral("--no-sandbox"),
                                        QStringLiteral("--disable-gpu"),
                                        QStringLiteral("--no-first-run"),
                                        QStringLiteral("--disable-background-networking"),
                                        QStringLiteral("--disable-component-update"),
                                        QStringLiteral("--disable-sync"),
                                        QStringLiteral("--user-data-dir=") + profile_.path(),
                                        QStringLiteral("--window-size=800,600")} +
                                arguments);
    // On timeout the process is killed and then waited for, so it has ended before QProcess goes
    // out of scope. The error text keeps only the last 2000 bytes of stderr.
    if (!browser.waitForFinished(kBrowserTimeoutMs)) {
        browser.kill();
        browser.waitForFinished();
        error_ = QStringLiteral("Chromium did not finish: ") +
                 QString::fromLocal8Bit(browser.readAllStandardError().right(2000));
        return false;
    }
    // Standard output is read before the exit status is checked, so a caller gets it even when the
    // run then fails.
    if (output) *output = browser.readAllStandardOutput();
    if (browser.exitStatus() != QProcess::NormalExit || browser.exitCode() != 0) {
        error_ = QStringLiteral("Chromium failed: ") +
                 QString::fromLocal8Bit(browser.readAllStandardError().right(2000));
        return false;
    }
    return true;
}

QImage HeadlessBrowser::screenshot(const QString& url)
{
    const QString file = profile_.filePath(QStringLiteral("screenshot.png"));
    // The old file is removed first, so a screenshot left by an earlier call cannot be loaded when
    // this run writes none; a missing file gives a null image.
    QFile::remove(file);
    if (!run({QStringLiteral("--screenshot=") + file, url}, nullptr)) return {};
    return QImage(file);
}

QByteArray HeadlessBrowser::dumpDom(const QString& url)
{
    QByteArray dom;
    if (!run({QStringLiteral("--dump-dom"), url}, &dom)) return {};
    return dom;
}

}  // namespace telmara::test
