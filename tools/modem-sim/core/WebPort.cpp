/*
 * Runs the web-facing modem port as a small state machine over a byte buffer: AT command lines,
 * then, after "at^zel_http", an HTTP request head and a body of the announced length, answered
 * through the tunnel. feed loops over the stages until the current one can make no progress, so
 * one call may answer several commands and requests. Tunnel answers come only after the servlet
 * has been started with at^sjam. The download and upload pages check the device password read from
 * the stored settings.dat before touching the container.
 */
#include "WebPort.h"

#include <optional>

#include "AtCommands.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/ProgramDefaults.h"
#include "settings/Container.h"
#include "settings/SettingsDocument.h"

namespace telmara {

namespace {

// An unfinished command line over 1 KiB is dropped, a head over 64 KiB is refused, and a
// Content-Length over 16 MiB makes the request an error.
constexpr qsizetype kMaxCommandLength = 1024;
constexpr qsizetype kMaxRequestHead = 64 * 1024;
constexpr qsizetype kMaxRequestBody = 16 * 1024 * 1024;

const QByteArray kError = QByteArrayLiteral("\r\nERROR\r\n");
// The tunnel's refusal starts its first line, which is all a client looks at.
const QByteArray kTunnelRefused = QByteArrayLiteral("ERROR\r\n");

QByteArray probePage()
{
    return QByteArrayLiteral(
        "<html><head><title>ZelModem</title></head>"
        "<body>ZelModem web interface</body></html>");
}

// -1 when the head carries no usable Content-Length, 0 when it carries none.
qsizetype contentLength(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0 || lines[i].left(colon).trimmed().toLower() != "content-length") continue;
        bool ok = false;
        const qlonglong length = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 && length <= kMaxRequestBody ? length : -1;
    }
    return 0;
}

QByteArray htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The value of `name` in a query string, percent-decoded; nothing when it is absent.
std::optional<QByteArray> queryValue(const QByteArray& query, const QByteArray& name)
{
    // A key without '=' yields an empty value rather than nothing, so a bare "password" counts as
    // an entered password, and the first matching key wins.
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        if (key == name)
            return equals < 0 ? QByteArray()
                              : QByteArray::fromPercentEncoding(pair.mid(equals + 1));
    }
    return std::nullopt;
}

QByteArray page(const QByteArray& title, const QByteArray& content)
{
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" +
           title + "</h1>" + content + "</body></html>";
}

// The answer through the tunnel: the echo line, then the HTTP answer.
QByteArray httpAnswer(const QByteArray& status, const QByteArray& headers, const QByteArray& body)
{
    // The default HTML type is added only when the caller's headers name no Content-Type, so the
    // download's own type is not doubled.
    const QByteArray type = headers.contains("Content-Type")
                                ? QByteArray()
                                : QByteArrayLiteral("Content-Type: text/html; charset=utf-8\r\n");
    // Content-Length is always computed from the body, so callers never pass it in their headers.
    return "at^zel_http:\r\nHTTP/1.1 " + status + "\r\n" + type + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

QByteArray passwordForm(const QByteArray& action, const QByteArray& button,
                        const QByteArray& fields)
{
    return "<form method=\"get\" action=\"" + action + "\">" + fields +
           "<label>Device password <input type=\"password\" name=\"password\"></label>"
           "<input type=\"submit\" value=\"" +
           button + "\"></form>";
}

QByteArray incorrectPasswordPage()
{
    return httpAnswer("200 OK", {}, page("Device password", "<p>Incorrect password</p>"));
}

QByteArray refusalPage(const QByteArray& reason)
{
    return httpAnswer("200 OK", {},
                      page("Upload configuration", "<div class=\"key\">" + reason + "</div>"));
}

// For a browser: no length, the page ends the answer.
QByteArray statusPage(const SimConfig& config)
{
    // Model, firmware and IMEI come from the configuration and are HTML-escaped; the signal value
    // is fixed.
    const QByteArray rows = "<tr><td>Model</td><td>" + htmlEscaped(config.model) +
                            "</td></tr><tr><td>Firmware</td><td>" + htmlEscaped(config.firmware) +
                            "</td></tr><tr><td>IMEI</td><td>" + htmlEscaped(config.imei) +
                            "</td></tr><tr><td>Signal</td><td>-67 dBm</td></tr>";
    const QByteArray links =
        "<p><a href=\"/general?action=download_config\">Download configuration</a> | "
        "<a href=\"/general/upload_configuration/\">Upload configuration</a></p>";
    return "at^zel_http:\r\nHTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
           "Connection: close\r\n\r\n" +
           page("Device status", "<table>" + rows + "</table>" + links);
}

}  // namespace

QByteArray WebPort::feed(QByteArrayView bytes)
{
    buffer_.append(bytes);
    QByteArray out;
    bool progress = true;
    // Each stage returns whether it consumed something, and the loop stops when the current stage
    // needs more bytes.
    while (progress) {
        // A '\n' after a command's '\r' is dropped even when it arrives in a later call; the flag
        // waits until there is at least one byte to look at.
        if (skipLineFeed_ && !buffer_.isEmpty()) {
            skipLineFeed_ = false;
            if (buffer_.startsWith('\n')) buffer_.remove(0, 1);
        }
        switch (stage_) {
            case Stage::Command:
                progress = takeCommand(out);
                break;
            case Stage::RequestHead:
                progress = takeRequestHead(out);
                break;
            case Stage::RequestBody:
                progress = takeRequestBody(out);
                break;
        }
    }
    return out;
}

bool WebPort::takeCommand(QByteArray& out)
{
    const qsizetype end = buffer_.indexOf('\r');
    if (end < 0) {
        // With no '\r' yet, the partial line is kept unless it has grown past the limit, in which
        // case everything buffered is discarded without an answer.
        if (buffer_.size() > kMaxCommandLength) buffer_.clear();
        return false;
    }
    QByteArray line = buffer_.left(end);
    buffer_.remove(0, end + 1);
    skipLineFeed_ = true;
    // Stray line feeds inside the line are removed, so "\nAT" still reads as "AT".
    line.replace('\n', QByteArray());
    out += commandAnswer(line.trimmed());
    return true;
}

QByteArray WebPort::commandAnswer(const QByteArray& line)
{
    const QByteArray lower = line.toLower();
    // Commands are compared in lower case, so "AT^ZEL_HTTP" also switches to request mode. That
    // command answers nothing itself; its answer comes with the request.
    if (lower == "at^zel_html_get") return probePage();
    if (lower == "at^zel_http") {
        stage_ = Stage::RequestHead;
        return {};
    }
    if (lower.startsWith("at^sjam=1,")) {
        // The parameters start after the ten characters of "at^sjam=1," and are taken from the
        // original line, so their case survives. Only "a:/servlet.jad" starts the application.
        const QList<QByteArray> params = splitAtParameters(QByteArrayView(line).sliced(10));
        if (params.isEmpty() || params[0] != "a:/servlet.jad") return kError;
        state_.webApplicationStarted = true;
        return QByteArrayLiteral("\r\nOK\r\n");
    }
    if (lower == "at") return QByteArrayLiteral("\r\nOK\r\n");
    // Other AT commands get ERROR, while lines that are not commands at all, including empty ones,
    // get no answer.
    if (lower.startsWith("at")) return kError;
    return {};
}

bool WebPort::takeRequestHead(QByteArray& out)
{
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0) {
        // An unfinished head over the limit is dropped with ERROR and the port returns to command
        // mode; below the limit, more bytes are awaited.
        if (buffer_.size() > kMaxRequestHead) {
            buffer_.clear();
            stage_ = Stage::Command;
            out += kError;
        }
        return false;
    }
    // The four bytes of the blank line belong to the head and leave the buffer with it.
    requestHead_ = buffer_.left(end + 4);
    buffer_.remove(0, end + 4);
    bodyLength_ = contentLength(requestHead_);
    // A bad Content-Length ends the request with ERROR but still reports progress, so any bytes
    // after the head are read as commands.
    if (bodyLength_ < 0) {
        stage_ = Stage::Command;
        out += kError;
        return true;
    }
    stage_ = Stage::RequestBody;
    return true;
}

bool WebPort::takeRequestBody(QByteArray& out)
{
    // With a zero length this passes at once, so a request without a body is answered as soon as
    // its head is complete.
    if (buffer_.size() < bodyLength_) return false;
    const QByteArray body = buffer_.left(bodyLength_);
    buffer_.remove(0, bodyLength_);
    stage_ = Stage::Command;
    out += tunnelAnswer(requestHead_, body);
    return true;
}

QByteArray WebPort::tunnelAnswer(const QByteArray& head, const QByteArray& body)
{
    // Refused like any command while the application that serves the pages is not running.
    if (!state_.webApplicationStarted) return kTunnelRefused;
    // The request line is split on spaces: "GET /general?action=download_config HTTP/1.1" gives
    // method GET, path /general and that query, and missing parts become empty.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype queryStart = target.indexOf('?');
    const QByteArray path = queryStart < 0 ? target : target.left(queryStart);
    const QByteArray query = queryStart < 0 ? QByteArray() : target.mid(queryStart + 1);

    if (path == "/") return statusPage(state_.config);
    // The download needs action=download_config in the query; other /general requests fall through
    // to the 404 page.
    if (path == "/general" && queryValue(query, "action") == "download_config")
        return downloadAnswer(query);
    if (path == "/general/upload_configuration/") return uploadAnswer(method, query, body);
    return httpAnswer("404 Not Found", {}, page("Not found", "<p>No such page.</p>"));
}

QByteArray WebPort::downloadAnswer(const QByteArray& query) const
{
    const QString password = devicePassword();
    // An empty device password skips the check. Otherwise a request without a password field gets
    // the form, which carries the action back as a hidden field.
    if (!password.isEmpty()) {
        const std::optional<QByteArray> entered = queryValue(query, "password");
        if (!entered)
            return httpAnswer(
                "200 OK", {},
                page("Download configuration",
                     passwordForm(
                         "/general", "Download",
                         "<input type=\"hidden\" name=\"action\" value=\"download_config\">")));
        // The entered password is percent-decoded and read as Latin-1 before the comparison.
        if (QString::fromLatin1(*entered) != password) return incorrectPasswordPage();
    }
    const std::optional<QByteArray> settings = state_.store.read(QStringLiteral("settings.dat"));
    if (!settings)
        return httpAnswer("200 OK", {},
                          page("Configuration", "<p>No configuration is stored here.</p>"));
    QByteArray container;
    try {
        // The settings are wrapped with the container password, which is separate from the device
        // password checked above.
        container = buildContainer(*settings, containerPassword());
    } catch (const UserError& error) {
        return httpAnswer("500 Internal Server Error", {},
                          page("Configuration", "<p>" + htmlEscaped(error.message()) + "</p>"));
    }
    // The type names a download, so a page asking for no password leads straight to the file.
    return httpAnswer("200 OK",
                      "Content-Type: application/force-download\r\n"
                      "Content-Disposition: attachment; filename=\"settings.kcf\"\r\n",
                      container);
}

QByteArray WebPort::uploadAnswer(const QByteArray& method, const QByteArray& query,
                                 const QByteArray& body)
{
    const QString password = devicePassword();
    // Anything but POST gets the form. With a device password it is the GET password form holding
    // the file field; otherwise it is a POST form that sends the file as the body.
    if (method != "POST") {
        const QByteArray fileInput = "<input type=\"file\" name=\"configuration\">";
        const QByteArray form =
            password.isEmpty()
                ? "<form method=\"post\" action=\"/general/upload_configuration/\" "
                  "enctype=\"application/octet-stream\">" +
                      fileInput + "<input type=\"submit\" value=\"Upload\"></form>"
                : passwordForm("/general/upload_configuration/", "Upload", fileInput);
        return httpAnswer("200 OK", {}, page("Upload configuration", form));
    }
    // When a device password is set, the upload must carry it in the query; a missing one compares
    // as empty and is refused.
    if (!password.isEmpty() &&
        QString::fromLatin1(queryValue(query, "password").value_or(QByteArray())) != password)
        return incorrectPasswordPage();

    QByteArray settings;
    try {
        // A container that fails to open and one that opens to nothing are both reported as
        // damaged.
        settings = readContainer(body, containerPassword(), FileStore::kMaxFileSize);
    } catch (const UserError&) {
        settings.clear();
    }
    if (settings.isEmpty()) return refusalPage("Configuration file is damaged");
    if (!state_.store.write(QStringLiteral("settings.dat"), settings))
        return refusalPage("Configuration could not be stored");
    // A restart is requested through the shared state only once the new settings are stored.
    state_.pendingEvent = PowerEvent::Restart;
    return httpAnswer("200 OK", {},
                      page("Upload configuration",
                           "<p>Configuration saved. The modem restarts in 1 minutes.</p>"));
}

QString WebPort::devicePassword() const
{
    const std::optional<QByteArray> settings = state_.store.read(QStringLiteral("settings.dat"));
    // No stored settings means no password, so every page stays open until a configuration is
    // uploaded.
    if (!settings) return {};
    const ProgramDefaults defaults;
    Configuration scratch(defaults);  // the password mode reads nothing else into it
    LoadOptions options;
    options.mode = LoadMode::ReadDevicePassword;
    options.defaults = defaults;
    try {
        return loadSettingsDocument(scratch, *settings, false, options);
    } catch (const UserError&) {
        return {};  // unreadable settings guard nothing; an upload can replace them
    }
}

QString WebPort::containerPassword() const
{
    const QString& configured = state_.config.containerPassword;
    // The configured container password overrides the program's shipped one only when it is
    // non-empty.
    return configured.isEmpty() ? ProgramDefaults().containerPassword : configured;
}

}  // namespace telmara
