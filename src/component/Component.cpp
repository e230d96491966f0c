/*
 * Links components through ownership and through two-way free-notification lists. The constructor
 * registers a component with its owner. The destructor first unlinks and notifies its partners,
 * then deletes its owned components from last to first, and finally leaves its owner. A name must
 * be an identifier and must be unique within its owner without regard to case; an empty name skips
 * both checks.
 */
#include "component/Component.h"

#include "platform/Error.h"

#include <QCoreApplication>

#include <algorithm>

TComponent::TComponent(TComponent *owner)
{
    if (owner)
        owner->insertComponent(this);
}

TComponent::~TComponent()
{
    // Set first so that removeComponent, called as each owned child leaves, does not call
    // notification on this object while it is being destroyed.
    m_destroying = true;
    // Partners forget this component before anything else goes.
    const auto partners = m_notifyOnFree;
    m_notifyOnFree.clear();
    for (TComponent *partner : partners) {
        auto &list = partner->m_notifyOnFree;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        partner->notification(this);
    }
    // Owned components go last to first, as the component library destroys them.
    while (!m_components.empty()) {
        TComponent *child = m_components.back();
        // The child's destructor calls removeComponent on this object, which pops the child, so
        // the vector shrinks and the loop ends.
        delete child; // removes itself from m_components
    }
    if (m_owner)
        m_owner->removeComponent(this);
}

bool TComponent::isValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    if (!(first.isLetter() || first == QLatin1Char('_')))
        return false;
    // For example "_a1" is accepted and "1a" is refused. QChar's letter test also accepts
    // non-ASCII letters.
    return std::all_of(name.begin() + 1, name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_');
    });
}

void TComponent::setName(const QString &name)
{
    // The comparison is case-sensitive, so renaming "Pipe" to "pipe" goes on to the checks. The
    // duplicate search then finds this same component, which other != this allows.
    if (name == m_name)
        return;
    if (!name.isEmpty() && !isValidIdent(name))
        throw Error(QCoreApplication::translate("component", "''%1'' is not a valid component name")
                        .arg(name));
    if (m_owner && !name.isEmpty()) {
        TComponent *other = m_owner->findComponent(name);
        if (other && other != this)
            throw Error(
                QCoreApplication::translate("component", "A component named %1 already exists")
                    .arg(name));
    }
    m_name = name;
}

TComponent *TComponent::findComponent(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent *c : m_components) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

void TComponent::freeNotification(TComponent *other)
{
    if (!other || other == this)
        return;
    // Each link is stored on both sides, and an existing entry is never added twice.
    if (std::find(m_notifyOnFree.begin(), m_notifyOnFree.end(), other) == m_notifyOnFree.end())
        m_notifyOnFree.push_back(other);
    auto &theirs = other->m_notifyOnFree;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
        theirs.push_back(this);
}

void TComponent::removeFreeNotification(TComponent *other)
{
    if (!other)
        return;
    m_notifyOnFree.erase(std::remove(m_notifyOnFree.begin(), m_notifyOnFree.end(), other),
                         m_notifyOnFree.end());
    auto &theirs = other->m_notifyOnFree;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::insertComponent(TComponent *component)
{
    // The component is appended to this object's list without being removed from any earlier
    // owner's list.
    component->m_owner = this;
    m_components.push_back(component);
}

void TComponent::removeComponent(TComponent *component)
{
    m_components.erase(std::remove(m_components.begin(), m_components.end(), component),
                       m_components.end());
    component->m_owner = nullptr;
    if (!m_destroying)
        notification(component);
}
