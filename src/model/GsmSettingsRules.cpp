/*
 * Turns what the GSM editor's fields hold into the values to store, and says which controls are
 * usable. The PIN and the network code are trimmed and stored only when they are complete digit
 * strings of the allowed length. A blank field stores a default value. The radio access technology
 * items follow the TRAT codes, so an item index and a code convert directly.
 */
#include "GsmSettingsRules.h"

#include <QCoreApplication>

#include "ProgramDefaults.h"

namespace telmara {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("GsmSettingsRules", source);
}

bool digitsOnly(const QString& text)
{
    // Only ASCII 0 to 9 pass; other characters, including other scripts' digits, fail. An empty
    // text passes, which isCode's length check rules out.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool isCode(const QString& text, int minLength, int maxLength)
{
    return text.size() >= minLength && text.size() <= maxLength && digitsOnly(text);
}

}  // namespace

std::optional<QString> pinCodeToStore(const QString& entry)
{
    const QString pin = entry.trimmed();
    // A blank or all-space entry stores the default PIN, never an empty text.
    if (pin.isEmpty()) return QString::fromLatin1(kDefaultPinCode);
    // " 1234 " stores "1234"; "123" (too short) and "12a4" (not all digits) store nothing.
    if (!isCode(pin, kMinPinLength, kMaxPinLength)) return std::nullopt;
    return pin;
}

QString pinEntryNotice()
{
    return text("A PIN has 4 to 8 digits; the stored PIN is kept until then.");
}

std::optional<QString> networkCodeToStore(const QString& text)
{
    const QString code = text.trimmed();
    // "25001" stores as typed; a four-digit "2500" stores nothing.
    if (code.isEmpty()) return QStringLiteral("00000");
    if (!isCode(code, kMinNetworkCodeLength, kMaxNetworkCodeLength)) return std::nullopt;
    return code;
}

QString networkCodeEntryNotice()
{
    return text("A network code has 5 or 6 digits; the stored code is kept until then.");
}

GsmEnabling gsmEnabling(bool registerAutomatically, bool modemAvailable, bool useGprs,
                        bool useCustomGprsSettings)
{
    GsmEnabling on;
    on.networkCode = !registerAutomatically;
    // Network search needs both manual registration and an available modem. The access point needs
    // both mobile internet and custom settings.
    on.networkSearch = !registerAutomatically && modemAvailable;
    on.gprsGroup = useGprs;
    on.accessPoint = useGprs && useCustomGprsSettings;
    on.geolocation = useGprs;
    return on;
}

QStringList ratItemTexts()
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("TfrmGSMSettings", text);
    };
    return {tr("2G and 3G, 3G preferred"), tr("2G and 3G, 2G preferred"), tr("2G only"),
            tr("3G only")};
}

int ratItemIndex(TRAT rat)
{
    const int index = static_cast<int>(rat);
    // The item index is the code itself, so the texts of ratItemTexts must stay in TRAT code
    // order. Codes above rat3G have no item.
    return index <= static_cast<int>(TRAT::rat3G) ? index : -1;
}

std::optional<TRAT> ratAt(int index)
{
    // The inverse of ratItemIndex: -1 (nothing selected) and indices past the last item give
    // nothing.
    if (index < 0 || index > static_cast<int>(TRAT::rat3G)) return std::nullopt;
    return static_cast<TRAT>(index);
}

}  // namespace telmara
