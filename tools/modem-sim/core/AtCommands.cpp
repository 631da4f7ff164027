/*
 * Interprets AT commands for the simulated modem. runAtCommand trims the command text and matches
 * an uppercased copy against a fixed set of commands. Parameters are cut from the original-case
 * text and split by splitAtParameters. Replies are built in the module's verbose framing:
 * information lines, then a final OK, ERROR or +CME ERROR. Some commands read or change ModemState
 * (PIN entry, Userware settings, a pending restart), and some return an Action that switches echo
 * or OBEX mode. Anything not matched gets ERROR.
 */
#include "AtCommands.h"

#include <QStringList>

namespace telmara {

namespace {

using Action = AtReply::Action;

QByteArray okAnswer()
{
    return QByteArrayLiteral("\r\nOK\r\n");
}

QByteArray errorAnswer()
{
    return QByteArrayLiteral("\r\nERROR\r\n");
}

QByteArray cmeError(QByteArrayView text)
{
    return QByteArrayLiteral("\r\n+CME ERROR: ") + text.toByteArray() + QByteArrayLiteral("\r\n");
}

// Information lines followed by the final OK, as the module frames them in verbose mode.
QByteArray infoAnswer(const QList<QByteArray>& lines)
{
    // Lines {A, B} become "\r\nA\r\nB\r\n\r\nOK\r\n": each line is separated by CRLF, and the OK
    // carries its own leading CRLF.
    return QByteArrayLiteral("\r\n") + lines.join("\r\n") + QByteArrayLiteral("\r\n") + okAnswer();
}

QByteArray quoted(const QString& text)
{
    return '"' + text.toLatin1() + '"';
}

QByteArray userwareLine(const QString& name, const QString& value)
{
    QByteArray line = "^SCFG: " + quoted(name) + ',' + quoted(value);
    // Only the Stdout line carries four empty fields and a final "off" after its value.
    if (name == u"Userware/Stdout") line += ",,,,\"off\"";
    return line;
}

QByteArray javaApplications(const ModemState& state)
{
    // The first application reports the configured firmware as its version, while the servlet
    // entry is fixed.
    return infoAnswer(
        {"^SJAM: \"a:/zelmodem.jad\",\"ZelModem\",\"Telmara\"," + quoted(state.config.firmware) +
             ",0,0",
         QByteArrayLiteral("^SJAM: \"a:/servlet.jad\",\"Servlet\",\"Telmara\",\"1.0.0\",0,0")});
}

QByteArray configurationListing(const ModemState& state)
{
    const UserwareSettings& u = state.userware;
    // Only the three Userware lines come from state; the other settings are fixed text.
    return infoAnswer({"^SCFG: \"Call/ECC\",\"0\"", "^SCFG: \"GPRS/AutoAttach\",\"enabled\"",
                       "^SCFG: \"MEopMode/SoR\",\"off\"",
                       "^SCFG: \"Serial/Interface/Allocation\",\"1\",\"1\"",
                       userwareLine(QStringLiteral("Userware/Autostart"), u.autostart),
                       userwareLine(QStringLiteral("Userware/Autostart/Delay"), u.delay),
                       "^SCFG: \"Userware/DebugMode\",\"off\"",
                       userwareLine(QStringLiteral("Userware/Stdout"), u.stdoutTarget)});
}

// AT^SCFG="<name>"[,...]: the three Userware settings; Autostart and its delay take the
// (empty) Userware password before the value.
QByteArray configure(QByteArrayView parameters, ModemState& state)
{
    const QList<QByteArray> params = splitAtParameters(parameters);
    if (params.isEmpty()) return errorAnswer();
    const std::optional<QString> name =
        UserwareSettings::canonicalName(QString::fromLatin1(params[0]));
    if (!name) return errorAnswer();
    const bool withPassword = *name != u"Userware/Stdout";
    // Autostart and its delay take a password field before the value.
    // AT^SCFG="Userware/Autostart","","1" splits into three parameters with the value at index 2,
    // while Stdout has its value at index 1.
    const qsizetype valueIndex = withPassword ? 2 : 1;
    if (params.size() > valueIndex) {
        // Any non-empty password is refused. An unaccepted value gets ERROR, and the reply comes
        // only after the setting has changed.
        if (withPassword && !params[1].isEmpty()) return cmeError("incorrect password");
        if (!state.setUserware(*name, QString::fromLatin1(params[valueIndex])))
            return errorAnswer();
    } else if (params.size() != 1) {
        return errorAnswer();
    }
    return infoAnswer({userwareLine(*name, *state.userware.value(*name))});
}

QByteArray pinStatus(const ModemState& state)
{
    return infoAnswer({state.simLocked() ? "+CPIN: SIM PIN" : "+CPIN: READY"});
}

QByteArray enterPin(QByteArrayView parameters, ModemState& state)
{
    const QList<QByteArray> params = splitAtParameters(parameters);
    // A PIN entered while the SIM is not locked is refused before the PIN itself is checked.
    if (!state.simLocked()) return cmeError("operation not allowed");
    if (params.isEmpty() || params[0] != state.config.pin.toLatin1())
        return cmeError("incorrect password");
    state.pinAccepted = true;
    return okAnswer();
}

QByteArray currentOperator(const ModemState& state)
{
    if (state.simLocked()) return cmeError("SIM PIN required");
    // With no networks configured, only mode 0 is reported, without an operator.
    if (state.config.networks.isEmpty()) return infoAnswer({"+COPS: 0"});
    return infoAnswer({"+COPS: 0,0," + quoted(state.config.networks.first().name) + ",2"});
}

QByteArray operatorList(const ModemState& state)
{
    if (state.simLocked()) return cmeError("SIM PIN required");
    // The first network has status 2 and the rest status 1. Each entry ends in a comma, so one
    // network "A" with code "1" gives +COPS: (2,"A","A","1",2),,(0-4),(0-2).
    QByteArray list = "+COPS: ";
    bool first = true;
    for (const SimNetwork& network : state.config.networks) {
        const QByteArray name = quoted(network.name);
        list += '(' + QByteArray(first ? "2" : "1") + ',' + name + ',' + name + ',' +
                quoted(network.code) + ",2),";
        first = false;
    }
    return infoAnswer({list + ",(0-4),(0-2)"});
}

QByteArray characterSet(QByteArrayView parameters)
{
    const QList<QByteArray> params = splitAtParameters(parameters);
    // Names are compared exactly after the quotes are removed. Parameters keep their original
    // case, so a lowercase set name gets ERROR.
    static const QList<QByteArray> kSets{"GSM", "UCS2", "IRA"};
    return params.size() == 1 && kSets.contains(params[0]) ? okAnswer() : errorAnswer();
}

AtReply obexService(QByteArrayView parameters)
{
    // The mode is compared untrimmed and unsplit. 3 answers OK and asks the caller to enter OBEX
    // mode, 0 and 100 answer OK only, and anything else gets ERROR.
    const QByteArray mode = parameters.toByteArray();
    if (mode == "3") return {okAnswer(), Action::EnterObex};
    if (mode == "0" || mode == "100") return {okAnswer()};
    return {errorAnswer()};
}

}  // namespace

// Double quotes toggle a quoted span and are dropped, and commas outside quotes separate
// parameters. Each piece is trimmed, so ' "a, b" ,x' gives ["a, b", "x"] and "a," gives ["a", ""].
// Blank text gives an empty list.
QList<QByteArray> splitAtParameters(QByteArrayView text)
{
    QList<QByteArray> params;
    if (text.trimmed().isEmpty()) return params;
    QByteArray current;
    bool inQuotes = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            params.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    // A final piece still inside an unclosed quote is kept untrimmed.
    params.append(inQuotes ? current : current.trimmed());
    return params;
}

AtReply runAtCommand(QByteArrayView body, ModemState& state)
{
    const QByteArray command = body.toByteArray().trimmed();
    const QByteArray upper = command.toUpper();
    // Slices the original-case command by the prefix length; toUpper keeps byte lengths, so the
    // offset matches the uppercase match.
    const auto parametersAfter = [&](QByteArrayView prefix) {
        return QByteArrayView(command).sliced(prefix.size());
    };
    // A bare "AT", with nothing after it, is answered OK.
    if (upper.isEmpty()) return {okAnswer()};
    if (upper == "E0" || upper == "E") return {okAnswer(), Action::EchoOff};
    if (upper == "E1") return {okAnswer(), Action::EchoOn};
    if (upper == "+CGMM") return {infoAnswer({state.config.model.toLatin1()})};
    if (upper == "+GSN" || upper == "+CGSN") return {infoAnswer({state.config.imei.toLatin1()})};
    if (upper == "^SJAM=4") return {javaApplications(state)};
    if (upper.startsWith("+CSCS=")) return {characterSet(parametersAfter("+CSCS="))};
    if (upper == "^SCFG?") return {configurationListing(state)};
    if (upper.startsWith("^SCFG=")) return {configure(parametersAfter("^SCFG="), state)};
    if (upper == "+CFUN=1,1") {
        // The restart is only recorded as pending; the OK goes out first.
        state.pendingEvent = PowerEvent::Restart;
        return {okAnswer()};
    }
    if (upper == "+CPIN?") return {pinStatus(state)};
    if (upper.startsWith("+CPIN=")) return {enterPin(parametersAfter("+CPIN="), state)};
    if (upper == "+COPS?") return {currentOperator(state)};
    if (upper == "+COPS=?") return {operatorList(state)};
    // Flow-control settings are acknowledged and change nothing.
    if (upper == "\\Q0" || upper == "\\Q1" || upper == "\\Q3") return {okAnswer()};
    if (upper.startsWith("^SQWE=")) return obexService(parametersAfter("^SQWE="));
    return {errorAnswer()};
}

}  // namespace telmara
