/*
 * Performs configuration download and upload as plain HTTP requests given to a ProxyExchange. Each
 * transfer first GETs its page without a password to learn whether a password form or the transfer
 * itself is offered. It then repeats the real request through exchangeWithPassword until the modem
 * stops calling the password incorrect. A download cuts the HTTP head off the answer, unpacks the
 * container with the container password and saves the settings through QSaveFile. An upload reads
 * and packs the file, POSTs it, and takes the word "minutes" in the answer as acceptance.
 */
#include "WebTransferClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <optional>
#include <utility>

#include "PasswordEncoding.h"
#include "link/LinkError.h"
#include "settings/Container.h"

namespace telmara {

namespace {

// The download path already carries a query, so its password goes after "&password="; the upload
// path has none and takes "?password=".
const QString kDownloadPath = QStringLiteral("/general?action=download_config");
const QString kUploadPath = QStringLiteral("/general/upload_configuration/");
const QString kReadingLabel = QStringLiteral("Reading the modem configuration ...");
const QString kWritingLabel = QStringLiteral("Writing configuration to the modem ..");

// The lines carry no line ends: the tunnel's exchange joins them with CRLF and ends the last one
// with CRLF.
QStringList requestHead(const QString& method, const QString& path)
{
    return {method + u' ' + path + QStringLiteral(" HTTP/1.1"),
            QStringLiteral("Host: 127.0.0.1:8181"),
            QStringLiteral("User-Agent: zel modem configurator"), QStringLiteral("Accept: */*"),
            QStringLiteral("Accept-Language: en-US,en;q=0.5")};
}

// The tunnel gives nothing when the modem did not answer (or its port went away): the user
// is told so rather than that the page offered nothing.
QByteArray send(const ProxyExchange& exchange, const QStringList& head, const QByteArray& body)
{
    QByteArray answer = exchange(head, body);
    if (answer.isEmpty())
        throw LinkError(QCoreApplication::translate(
            "WebTransfer", "The modem did not answer through its web interface."));
    return answer;
}

QByteArray get(const ProxyExchange& exchange, const QString& path)
{
    QStringList head = requestHead(QStringLiteral("GET"), path);
    // The empty last entry becomes the blank line that ends the head once the lines are joined
    // with CRLF.
    head << QStringLiteral("Content-type: text/html") << QString();
    return send(exchange, head, {});
}

QByteArray post(const ProxyExchange& exchange, const QString& path, const QByteArray& body)
{
    QStringList head = requestHead(QStringLiteral("POST"), path);
    // The length is the byte count of `body`; for example, a 3000-byte container sends
    // "Content-length: 3000".
    head << QStringLiteral("Content-type: application/octet-stream")
         << QStringLiteral("Content-length: %1").arg(body.size()) << QString();
    return send(exchange, head, body);
}

// The modem compares the password it is sent byte for byte: one its single-byte form cannot
// hold would arrive garbled and always be refused, so it is refused here, before sending.
QByteArray sendablePassword(const QString& password)
{
    // An empty list means every character fits the single-byte form.
    const QString outside = charactersOutsidePasswordEncoding(password);
    if (!outside.isEmpty())
        throw LinkError(QCoreApplication::translate(
                            "WebTransfer",
                            "The device password contains characters the modem's web interface "
                            "cannot take: %1. Nothing was transferred.")
                            .arg(outside));
    return encodePassword(password);
}

QString withPassword(const QString& path, const char* parameter,
                     const std::optional<QByteArray>& password)
{
    if (!password) return path;
    // fromLatin1 turns each encoded byte into one character, and the tunnel's toLatin1 turns it
    // back, so the password bytes reach the modem unchanged.
    return path + QLatin1String(parameter) + QString::fromLatin1(*password);
}

bool asksForPassword(const QByteArray& answer)
{
    return answer.toLower().contains("\"password\"");
}

// Whether the page's transfer needs the password: nothing when the page offers neither a
// password form nor the transfer named by `offer`.
std::optional<bool> passwordNeededFor(const QByteArray& page, const QByteArray& offer)
{
    // The form is checked first: a page that shows a password form and also mentions the transfer
    // needs the password.
    if (asksForPassword(page)) return true;
    // `offer` is given in lower case, so it matches the lowered page in any case, e.g. "Download"
    // or "DOWNLOAD".
    if (page.toLower().contains(offer)) return false;
    return std::nullopt;
}

bool saysIncorrectPassword(const QByteArray& answer)
{
    return answer.toLower().contains("incorrect password");
}

// Sends the request (with the encoded password once one was entered) until the modem stops
// calling the password incorrect, prompting before each try that needs one. Nothing when the
// user cancelled the first prompt.
std::optional<QByteArray> exchangeWithPassword(
    ModemSession& session, const QString& label, bool passwordNeeded,
    const std::function<QByteArray(const std::optional<QByteArray>& password)>& send)
{
    const QString enter = QStringLiteral("Enter the current device password");
    bool firstPrompt = true;
    bool incorrect = false;
    QByteArray answer;
    // Trace: when no password is needed, the first pass sends none. If that answer says "incorrect
    // password", the second pass prompts with "Incorrect password.". A cancel there still counts
    // as the first prompt and gives nothing.
    do {
        std::optional<QByteArray> password;
        if (passwordNeeded || incorrect) {
            const QString prompt = incorrect
                                       ? label + QStringLiteral("\r\nIncorrect password. ") + enter
                                       : label + QStringLiteral("\r\n") + enter;
            if (!session.EnterPwd(prompt)) {
                // Cancelling a later prompt, after at least one password was tried, is an error
                // rather than a quiet stop.
                if (firstPrompt) return std::nullopt;
                throw LinkError(
                    QStringLiteral("To read/write the configuration, you must "
                                   "specify the correct device password"));
            }
            firstPrompt = false;
            // sendablePassword may throw here, before anything is sent; the entered password is
            // read only after the prompt was confirmed.
            password = sendablePassword(session.EnteredPwd);
            session.host().SetLabelMessage(label, true);
        }
        // The modem's verdict is read from every answer, so the loop runs until an answer without
        // "incorrect password" arrives.
        answer = send(password);
        incorrect = saysIncorrectPassword(answer);
    } while (incorrect);
    return answer;
}

[[noreturn]] void failNoSettings()
{
    throw LinkError(
        QStringLiteral("The modem does not have the current settings. (Or a read error)"));
}

void writeSettingsFile(const QString& fileName, const QByteArray& settings)
{
    // The previous file stays whole unless the new one was written completely.
    QSaveFile file(fileName);
    // A short write counts as a failure too. An uncommitted QSaveFile drops its temporary file,
    // leaving any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size() ||
        !file.commit())
        throw LinkError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}

QByteArray readSettingsFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LinkError(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// The modem's explanation of a refused upload: the text of its first key block.
QString refusalText(const QByteArray& answer)
{
    // Only the first key block is read, e.g. `<div class="key">Wrong model</div>` gives "Wrong
    // model". A block without a closing div gives an empty text.
    static const QByteArray kOpen = QByteArrayLiteral("div class=\"key\">");
    const qsizetype open = answer.indexOf(kOpen);
    if (open < 0) return {};
    const qsizetype start = open + kOpen.size();
    const qsizetype end = answer.indexOf("</div>", start);
    if (end < 0) return {};
    return QString::fromUtf8(answer.mid(start, end - start));
}

}  // namespace

bool tryDownloadWithWebIface(ModemSession& session, const QString& fileName,
                             const ProxyExchange& exchange, const QString& containerPassword)
{
    // The probe GET already throws LinkError when the modem gives no answer at all.
    const std::optional<bool> passwordNeeded =
        passwordNeededFor(get(exchange, kDownloadPath), "download");
    if (!passwordNeeded) return false;

    const std::optional<QByteArray> answer =
        exchangeWithPassword(session, kReadingLabel, *passwordNeeded, [&](const auto& password) {
            return get(exchange, withPassword(kDownloadPath, "&password=", password));
        });
    if (!answer) return false;
    // ".kcf" may appear anywhere in the answer, head or body; without it the answer is taken as
    // having no settings.
    if (!answer->contains(".kcf")) failNoSettings();
    const qsizetype headEnd = answer->indexOf("\r\n\r\n");
    // The container is everything after the first blank line: a head whose CRLFCRLF starts at
    // index 100 gives a body from index 104.
    const QByteArray container = headEnd < 0 ? QByteArray() : answer->mid(headEnd + 4);
    if (container.isEmpty()) failNoSettings();

    QByteArray settings;
    try {
        // A UserError from the container code is rethrown as LinkError, so callers see one error
        // type for every transfer failure.
        settings = readContainer(container, containerPassword);
    } catch (const UserError& error) {
        throw LinkError(error.message());
    }
    if (settings.isEmpty()) failNoSettings();
    writeSettingsFile(fileName, settings);
    return true;
}

bool tryUploadWithWebIface(ModemSession& session, const QString& fileName,
                           const ProxyExchange& exchange, const QString& containerPassword)
{
    const std::optional<bool> passwordNeeded =
        passwordNeededFor(get(exchange, kUploadPath), "upload");
    if (!passwordNeeded) return false;

    // The container is built once, before any prompt, so each password try posts the same bytes,
    // and an unreadable file fails before the user is asked anything.
    QByteArray container;
    try {
        container = buildContainer(readSettingsFile(fileName), containerPassword);
    } catch (const LinkError&) {
        throw;
    } catch (const UserError& error) {
        throw LinkError(error.message());
    }

    const std::optional<QByteArray> answer =
        exchangeWithPassword(session, kWritingLabel, *passwordNeeded, [&](const auto& password) {
            return post(exchange, withPassword(kUploadPath, "?password=", password), container);
        });
    if (!answer) return false;
    // Any answer that contains "minutes" counts as accepted.
    if (answer->contains("minutes")) return true;
    const QString refusal = refusalText(*answer);
    if (!refusal.isEmpty()) throw LinkError(refusal);
    // An answer that neither contains "minutes" nor has a key block is reported as not
    // transferred, without an error.
    return false;
}

WebInterfaceTransfer::WebInterfaceTransfer(ProxyExchange exchange, std::function<bool()> hasCPort,
                                           QString containerPassword)
    : exchange_(std::move(exchange)),
      hasCPort_(std::move(hasCPort)),
      containerPassword_(std::move(containerPassword))
{
}

bool WebInterfaceTransfer::hasCPort() const
{
    // An empty function counts as no port.
    return hasCPort_ && hasCPort_();
}

bool WebInterfaceTransfer::download(ModemSession& session, const QString& fileName)
{
    return tryDownloadWithWebIface(session, fileName, exchange_, containerPassword_);
}

bool WebInterfaceTransfer::upload(ModemSession& session, const QString& fileName)
{
    return tryUploadWithWebIface(session, fileName, exchange_, containerPassword_);
}

}  // namespace telmara
