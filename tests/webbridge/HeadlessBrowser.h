#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace telmara::test {

// Debian's Chromium run headless on a private, throw-away profile: loads one address and
// hands back what a user would see (a screenshot) or what it parsed (the page's DOM).
class HeadlessBrowser {
public:
    HeadlessBrowser();

    // Empty when Chromium is not installed.
    const QString& program() const { return program_; }
    QString lastError() const { return error_; }

    QImage screenshot(const QString& url);
    QByteArray dumpDom(const QString& url);

private:
    bool run(const QStringList& arguments, QByteArray* output);

    QString program_;
    QTemporaryDir profile_;
    QString error_;
};

}  // namespace telmara::test
