#pragma once
// Reads MIB modules through the MIB reader program, in a process of its own with a time
// limit: a module file that crashes or hangs the parser costs that process, never the
// calling program, and its answer is read with every bound checked.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "MibReadResult.h"

class QObject;
class QProcess;

namespace telmara {

// A reading that gave no usable answer; the message is the user's.
class MibReaderError : public std::runtime_error {
public:
    explicit MibReaderError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

class MibReaderProcess {
public:
    explicit MibReaderProcess(QString program, int timeLimitMs = 30000)
        : program_(std::move(program)), timeLimitMs_(timeLimitMs)
    {
    }

    // The reader program in `folder` (the running program's own folder).
    static QString programIn(const QString& folder);
    // The system's MIB folders that exist, searched after the program's own "Mib" folder.
    static QStringList systemFolders();
    const QString& program() const { return program_; }

    // Throws MibReaderError when the program is missing, fails, runs out of time or answers
    // something that is not a read result.
    MibReadResult read(const MibReadRequest& request) const;

    // Reads like read() without waiting: the answer comes through the event loop, and `done`
    // is called once, with the result and an empty text, or with the error's message. The
    // reading belongs to `owner`: deleting the returned process (or the owner) stops it, and
    // `done` is not called then.
    using Done = std::function<void(MibReadResult result, const QString& error)>;
    QProcess* start(const MibReadRequest& request, QObject* owner, Done done) const;

private:
    QStringList argumentsFor(const MibReadRequest& request) const;

    QString program_;
    int timeLimitMs_;
};

}  // namespace telmara
