/*
 * Starts telmara-cli in the test's temporary folder as its working folder, and hands back its exit
 * code and both output streams as text.
 */
#pragma once
// Runs the built telmara-cli on files in a private folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    CliResult cli(const QStringList& args, const QProcessEnvironment& extraEnv = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable is removed before extraEnv is added, so a test sees a container password
        // only when it passes one itself.
        env.remove(QStringLiteral("TELMARA_CONTAINER_PASSWORD"));
        env.insert(extraEnv);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(TELMARA_CLI_PATH), args);
        CliResult result;
        // On a run longer than 60 s, the test fails, the process is killed, and the result keeps
        // exitCode -1 with empty output.
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << "telmara-cli did not finish: " << process.errorString().toStdString();
            process.kill();
            process.waitForFinished();
            return result;
        }
        // A crash yields -1, never the exit code left over from the process.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QByteArray readFile(const QString& name) const
    {
        QFile f(path(name));
        // A missing file reads as empty, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        // A failed open ends only this helper; the calling test goes on, marked failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
};
