/*
 * Links children to their parent, builds an object's dotted identifier by walking parent pointers
 * up to a root, and finds objects by label.
 */
#include "MibTree.h"

namespace telmara {

MibObject* MibObject::appendChild(std::unique_ptr<MibObject> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

QString MibObject::oid() const
{
    QStringList parts;
    for (const MibObject* o = this; o; o = o->parent) parts.prepend(QString::number(o->subid));
    return parts.join(u'.');
}

const MibObject* MibTree::findByLabel(const QString& label, const QString& module) const
{
    const MibObject* found = nullptr;
    const MibObject* sameModule = nullptr;
    forEach([&](const MibObject& o) {
        if (o.label != label) return;
        if (!found) found = &o;
        if (!sameModule && o.module == module) sameModule = &o;
    });
    // Several objects may share a label: the first of `module` in depth-first order wins, else the
    // first found anywhere.
    return sameModule ? sameModule : found;
}

}  // namespace telmara
