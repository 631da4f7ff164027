#pragma once
// The tag names and aliases in use in one name scope (a device, a channel or the root of a
// branch), so that a run of adds can make each new name unique without walking the scope
// once per candidate.

#include <QSet>
#include <QString>

namespace telmara {

class TreeNode;

class TagNameIndex {
public:
    // Collects what the name lookup of the scope compares: names and aliases of values,
    // commands, inputs, outputs and variables, and the captions of variables groups.
    explicit TagNameIndex(const TreeNode& scope);

    // Whether `name`, without leading and trailing blanks, is in use (exact comparison).
    bool contains(const QString& name) const;
    void insert(const QString& name);
    // `wanted` when it is free; otherwise `wanted` followed by a space and the smallest
    // number from 1 that makes it free. An empty text stays empty.
    QString makeUnique(const QString& wanted) const;

private:
    QSet<QString> names_;
};

// The same counter for names that must not be a caption in the subtree of `node` (values
// groups and variables groups).
QString uniqueChildCaption(const TreeNode& node, const QString& wanted);

}  // namespace telmara
