#include "NameCommitter.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>

#include "model/Configuration.h"
#include "model/TreeNode.h"
#include "ui/FlagGuard.h"
#include "ui/editors/EditorHost.h"

namespace telmara {

NameCommitter::NameCommitter(EditorHost& host, QLineEdit& field, const NameFieldRule& rule,
                             TargetSource target, Blocked blocked)
    : NameCommitter(
          host, field,
          [rule](Configuration& config, TreeNode& node, QString& stored, const QString& typed) {
              return commitTagName(config, node, stored, typed, rule);
          },
          std::move(target), std::move(blocked))
{
}

NameCommitter::NameCommitter(EditorHost& host, QLineEdit& field, CommitRule commitRule,
                             TargetSource target, Blocked blocked)
    : QObject(&field),
      host_(host),
      field_(field),
      rule_(std::move(commitRule)),
      target_(std::move(target)),
      blocked_(std::move(blocked))
{
    connect(&field_, &QLineEdit::editingFinished, this, [this] { commit(); });
}

bool NameCommitter::commit()
{
    // Only the user's own edit is committed: a field whose text was merely shown (and may
    // be stale after the record changed elsewhere) never writes it back.
    if (committing_ || !field_.isModified() || (blocked_ && blocked_())) return false;
    const Target target = target_();
    if (!target.node || !target.stored) return false;
    FlagGuard guard(committing_);

    const NameCommitOutcome outcome =
        rule_(host_.configuration(), *target.node, *target.stored, field_.text());
    if (outcome.status != NameCommitOutcome::Status::Refused || outcome.restoreField)
        field_.setModified(false);
    if (outcome.committed()) {
        if (outcome.restoreField) putStoredTextBack(*target.stored);
        if (outcome.captionChanged) host_.nodeCaptionChanged(target.node);
        host_.configurationChanged(target.node);
        Q_EMIT committed(target.node);
        return true;
    }
    if (!outcome.message.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                        outcome.message, QMessageBox::Ok, host_.dialogParent());
        box.exec();
    }
    if (outcome.restoreField) {
        // The record kept its text while the message was open; show it again.
        putStoredTextBack(*target.stored);
        if (outcome.status == NameCommitOutcome::Status::Refused) field_.setFocus();
    }
    return false;
}

void NameCommitter::putStoredTextBack(const QString& stored)
{
    // Putting the stored text back is a display, not an edit.
    const QSignalBlocker blocker(&field_);
    field_.setText(stored);
}

}  // namespace telmara
