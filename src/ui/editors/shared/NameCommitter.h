#pragma once
// Commits the name (or alias) typed into a line edit when the user leaves the field or the
// window asks for pending names (FinishEnteringName). The checks, the rename of references
// and the caption are the model's name-commit rule; this class shows its message, puts the
// stored text back when the rule says so, and reports the committed change to the host.

#include <QObject>
#include <QString>
#include <functional>

#include "model/TagNameCommit.h"

class QLineEdit;

namespace telmara {

class Configuration;
class EditorHost;
class TreeNode;

class NameCommitter : public QObject {
    Q_OBJECT
public:
    // What the field edits: the panel's own node and the record's field, both read at each
    // commit (null when the panel shows nothing).
    struct Target {
        TreeNode* node = nullptr;   // not owned
        QString* stored = nullptr;  // not owned
    };
    using TargetSource = std::function<Target()>;
    // True while the panel must not store (filling itself, loading, groups redistributed).
    using Blocked = std::function<bool()>;
    // Checks and stores a typed text into the target's stored field (the model's rule).
    using CommitRule = std::function<NameCommitOutcome(Configuration&, TreeNode&, QString& stored,
                                                       const QString& typed)>;

    // Lives as a child of `field`.
    NameCommitter(EditorHost& host, QLineEdit& field, const NameFieldRule& rule,
                  TargetSource target, Blocked blocked);
    // For records with their own name rule (tasks): `commitRule` replaces the tag rule.
    NameCommitter(EditorHost& host, QLineEdit& field, CommitRule commitRule, TargetSource target,
                  Blocked blocked);

    // Commits the field's text now when the user edited it (QLineEdit::isModified). A second
    // commit of the same edit, and a commit started while one runs (its message box moves
    // the focus), do nothing. True when stored.
    bool commit();

Q_SIGNALS:
    // The text was stored, references renamed and the host told: the panel redisplays the
    // node and refreshes whatever shows reference texts.
    void committed(TreeNode* node);

private:
    void putStoredTextBack(const QString& stored);

    EditorHost& host_;  // not owned; outlives every panel
    QLineEdit& field_;  // not owned; our parent
    CommitRule rule_;
    TargetSource target_;
    Blocked blocked_;
    bool committing_ = false;
};

}  // namespace telmara
