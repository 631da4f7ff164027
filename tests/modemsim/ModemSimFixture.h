/*
 * Gives each test one simulated module whose file store lives in a fresh temporary directory. The
 * module is built lazily from config_, which lets a test adjust the config before the first
 * exchange. Helpers send raw bytes to the module's AT port, switch it into OBEX mode and connect,
 * and run a client's GET loop. Other helpers write and read store files directly on disk, so tests
 * can check the module's view of the store against what it really holds.
 */
#pragma once
// A simulated module with a private file store, talked to through its AT port in process.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "ObexTestPackets.h"
#include "core/ModemDevice.h"

namespace telmara {

class ModemSimFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The store sits inside the temporary directory, so every test starts with no files and
        // leaves nothing behind.
        config_.storeDir = dir_.filePath(QStringLiteral("store"));
    }

    ModemDevice& device()
    {
        if (!device_) device_ = std::make_unique<ModemDevice>(config_);
        return *device_;
    }

    QByteArray at(const QByteArray& bytes) { return device().atInput(bytes); }

    // Echo off and OBEX mode entered, as a file-transfer client does.
    void enterObex()
    {
        at("ATE0\r");
        ASSERT_EQ(at("AT^SQWE=3\r"), "\r\nOK\r\n");
        ASSERT_TRUE(device().atPort().inObexMode());
    }

    void enterObexConnected()
    {
        enterObex();
        ASSERT_TRUE(at(obextest::connectRequest()).startsWith('\xA0'));
    }

    // A client's GET loop: requests until an answer is no continue answer.
    struct Fetched {
        QByteArray content;
        QByteArray finalAnswer;
        int continueAnswers = 0;
    };
    Fetched fetch(const QByteArray& firstRequest)
    {
        Fetched fetched;
        QByteArray answer = at(firstRequest);
        // The cap of 1000 continue answers ends the loop if the module never stops answering with
        // continue.
        while (answer.startsWith('\x90') && fetched.continueAnswers < 1000) {
            // Each continue answer must arrive as one whole packet; a packet that announces more
            // bytes than it carries fails the test here.
            EXPECT_EQ(obextest::announcedLength(answer), answer.size());
            fetched.content += obextest::bodyOf(answer);
            ++fetched.continueAnswers;
            answer = at(obextest::nextGetRequest());
        }
        fetched.finalAnswer = answer;
        return fetched;
    }

    void storeFile(const QString& name, const QByteArray& content)
    {
        QFile file(QDir(config_.storeDir).filePath(name));
        // The store directory does not exist until something creates it, so it is made before the
        // file is opened.
        QDir().mkpath(config_.storeDir);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray storedFile(const QString& name) const
    {
        QFile file(QDir(config_.storeDir).filePath(name));
        // The "<missing>" marker lets tests tell an absent file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QByteArray pattern(int size)
    {
        QByteArray bytes;
        // The i / 256 term shifts each 256-byte run: i = 0 gives 0, i = 1 gives 7, and i = 256
        // gives 1793 & 0xFF = 1 instead of 0. Data misplaced by a multiple of 256 bytes therefore
        // does not compare equal.
        for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((i * 7 + i / 256) & 0xFF));
        return bytes;
    }

    QTemporaryDir dir_;
    SimConfig config_;
    std::unique_ptr<ModemDevice> device_;
};

}  // namespace telmara
