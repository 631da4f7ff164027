/*
 * Applies the name rules in two layers. checkForBadCharactersInName throws UserError for an empty
 * name, a padded name, special characters, or a reserved device name. IsTagNameExists trims a tag
 * name, finds its scope with tagNameScope, searches that subtree with FindTagNameInBranch, and
 * then applies the separate identifier rule. Messages go to an optional sink. The branch search
 * also clears matching aliases of unused pins as it passes. Socket names are gathered once from
 * the pin table of every modem model.
 */
#include "TagNames.h"

#include <QSet>
#include <algorithm>

#include "GpioRecords.h"
#include "ModelError.h"
#include "PinLayouts.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

bool allowedNameCharacter(char16_t c)
{
    // Space, hyphen-minus, digits, U+0041..U+007A (capitals, [ \ ] ^ _ `, small letters)
    // and everything from U+00C0 on (accented Latin, Cyrillic and beyond).
    return c == u' ' || c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'z') ||
           c >= 0x00C0;
}

// name and alias point into the node's own record. word is the kind named in messages. A null name
// marks a node whose kind is not compared.
struct NamedItem {
    const QString* name = nullptr;
    const QString* alias = nullptr;
    const char* word = nullptr;
};

// The name and alias a node carries as a tag, for the kinds whose names must be unique.
NamedItem namedItemOf(const TreeNode& node)
{
    switch (node.type()) {
        case TNodeType::ntValue:
            if (auto* tag = node.dataAs<TDeviceTag>()) return {&tag->Name, &tag->Alias, "value"};
            break;
        case TNodeType::ntCommand:
            if (auto* tag = node.dataAs<TDeviceTag>()) return {&tag->Name, &tag->Alias, "command"};
            break;
        case TNodeType::ntInput:
            if (auto* pin = node.pin()) return {&pin->NameAsInput, &pin->Alias, "input"};
            break;
        case TNodeType::ntOutput:
            if (auto* pin = node.pin()) return {&pin->NameAsOutput, &pin->Alias, "output"};
            break;
        case TNodeType::ntVariable:
            if (auto* v = node.dataAs<TVariableRec>()) return {&v->Name, &v->Alias, "variable"};
            break;
        case TNodeType::ntVariablesGroup:
            // A variables group has no alias, so only its caption is compared.
            return {&node.caption(), nullptr, "variables group"};
        default:
            break;
    }
    // The empty item has a null name, so FindTagNameInBranch skips the node.
    return {};
}

// The socket names of every model's pin table, in lower case.
QSet<QString> allSocketNames()
{
    QSet<QString> names;
    for (int model = 0; model < kModemModelCount; ++model) {
        // Builds the full GPIO settings of every model from 0 to kModemModelCount-1. Because of
        // the static in isSocketName, this cost is paid only on the first call.
        const auto gpio = buildGpioSettings(static_cast<TModemModel>(model));
        for (const QString& socket : gpio->ModemSockets)
            if (!socket.isEmpty()) names.insert(socket.toLower());
    }
    return names;
}

void releaseUnusedPinAliases(TreeNode& gpioRoot, const QString& name)
{
    // Only pins whose configuration is gpioNotUse lose an alias that equals `name`; a pin in use
    // keeps its alias.
    auto* gpio = gpioRoot.dataAs<TGPIOSettings>();
    if (!gpio) return;
    for (TPinConfig& pin : gpio->gpio)
        if (pin.selectedConfig == TGPIOConfigType::gpioNotUse && pin.Alias == name)
            pin.Alias.clear();
}

}  // namespace

void checkForBadCharactersInName(const QString& name, bool isDeviceName)
{
    // The checks run in order: empty, padding, characters, reserved words, and the first failure
    // throws. " gsm" fails on the padding before the reserved word is looked at.
    if (name.isEmpty()) throw UserError(QStringLiteral("Identificator must not be empty"));
    if (name != name.trimmed())
        throw UserError(QStringLiteral("Identificator must not begin/end with spaces"));
    for (QChar c : name) {
        if (!allowedNameCharacter(c.unicode()))
            throw UserError(QStringLiteral("Identificator must not contain special characters"));
    }
    static const QStringList reserved = {QStringLiteral("var"), QStringLiteral("str"),
                                         QStringLiteral("gsm"), QStringLiteral("sys"),
                                         QStringLiteral("system")};
    // Reserved words are compared in lower case, so "SYS" or "Var" is refused for a device. Tag
    // names skip this check.
    if (isDeviceName && (reserved.contains(name.toLower()) || isSocketName(name)))
        throw UserError(
            QStringLiteral("You cannot use this identifier for a device because it is reserved"));
}

bool isSocketName(const QString& name)
{
    static const QSet<QString> sockets = allSocketNames();
    return sockets.contains(name.toLower());
}

bool isValidTagIdentifier(const QString& name)
{
    // Only the decimal digits 0 to 9 count as digits: superscripts, circled numbers and other
    // number-like characters are no digits to the modem that evaluates the references.
    const auto allowed = [](char32_t c) {
        // toUcs4 yields whole code points, so letters beyond the Basic Multilingual Plane pass
        // QChar::isLetter.
        return c == U' ' || c == U'_' || (c >= U'0' && c <= U'9') || QChar::isLetter(c);
    };
    const auto characters = name.toUcs4();
    return std::all_of(characters.begin(), characters.end(), allowed);
}

TreeNode* tagNameScope(TreeNode* node)
{
    TreeNode* scope = node;
    // Climbs until a device, a channel or a node without a parent is reached. A null node gives a
    // null scope.
    while (scope && scope->parent() && !scope->is(TNodeType::ntDevice) &&
           !scope->is(TNodeType::ntCommChannel))
        scope = scope->parent();
    return scope;
}

bool FindTagNameInBranch(TreeNode* node, const QString& name, const TreeNode* notCheckNode,
                         const NameErrorSink& showError)
{
    // Walked without recursion: groups may nest to any depth.
    for (TreeNode* n = node; n; n = n->nextWithin(node)) {
        // Only the renamed node's own fields are skipped; the walk still enters its children.
        if (n == notCheckNode) continue;
        const NamedItem item = namedItemOf(*n);
        if (item.name) {
            const bool byName = *item.name == name;
            // The name is checked first, so the message names exactly one match, the name or the
            // alias.
            const bool byAlias = !byName && item.alias && *item.alias == name;
            if (byName || byAlias) {
                if (showError)
                    showError(QStringLiteral("Already exists %1 %2 \"%3\".")
                                  .arg(QString::fromLatin1(item.word),
                                       byName ? QStringLiteral("with name")
                                              : QStringLiteral("with alias"),
                                       name));
                // Returns at the first match. Nodes after it, GPIO settings included, are not
                // visited, so their pin aliases are not released.
                return true;
            }
        }
        if (n->is(TNodeType::ntGPIOSettings)) releaseUnusedPinAliases(*n, name);
    }
    return false;
}

bool IsTagNameExists(const QString& ValName, const TreeNode* notCheckNode,
                     TreeNode* getRootFromNode, const NameErrorSink& showError)
{
    const QString name = ValName.trimmed();
    // An empty trimmed name counts as free.
    if (name.isEmpty()) return false;
    TreeNode* scope = tagNameScope(getRootFromNode);
    // The scope search runs first, so a duplicate is reported as "Already exists" even when the
    // name also breaks the identifier rule.
    if (scope && FindTagNameInBranch(scope, name, notCheckNode, showError)) return true;
    // This rule differs from the character rule. "Pump-1" passes checkForBadCharactersInName,
    // which allows a hyphen, but is refused here. "Pump_1" passes both rules.
    if (!isValidTagIdentifier(name)) {
        if (showError)
            showError(QStringLiteral("Invalid identifier \"%1\". Only letters, \"space\", "
                                     "underscore and numbers can be used in the identifier.")
                          .arg(name));
        // An invalid identifier also returns true, so callers treat it like a taken name and
        // refuse it.
        return true;
    }
    return false;
}

}  // namespace telmara
